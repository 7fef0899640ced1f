/*
 * Wraps a window's serial port and the program clock so that one exchange with the scanner can
 * open, send, wait, read and close through a single object. Waits go through WaitUntil with limits
 * counted from the clock's current seconds.
 */
#include "Exchange.h"

#include "Clock.h"
#include "SerialPort.h"
#include "Waits.h"

namespace hvx {

Exchange::Exchange(SerialPort& port, Clock& clock) : m_port(port), m_clock(clock) {}

// Only SerialError is swallowed; an exception leaving a destructor would end the program.
Exchange::~Exchange() {
    try {
        close();
    } catch (const SerialError&) {
        // Already on the way out; the port is gone either way.
    }
}

void Exchange::open(int portNumber, const QString& settings) {
    if (m_port.isOpen()) m_port.close();
    m_port.setPortNumber(portNumber);
    // An empty settings text keeps the port's current line settings.
    if (!settings.isEmpty()) m_port.setSettings(settings);
    m_port.open();
}

void Exchange::send(const QByteArray& bytes) { m_port.write(bytes); }

bool Exchange::waitForBytes(int count, double limitSeconds, Waiting how) {
    return WaitUntil(m_clock, how, WaitLimit::moreThan(limitSeconds, m_clock.secondsSinceMidnight()), &m_port, count);
}

void Exchange::pause(double seconds, Waiting how) {
    WaitUntil(m_clock, how, WaitLimit::moreThan(seconds, m_clock.secondsSinceMidnight()));
}

QByteArray Exchange::readAll() { return m_port.readAll(); }

QByteArray Exchange::readRepeatedly(int reads, int pauseMs) {
    QByteArray reply;
    for (int i = 0; i < reads; ++i) {
        reply += m_port.readAll();
        // The delay follows every read, the last one too, so 3 reads with 100 ms take at least 300
        // ms.
        DelayMs(m_clock, pauseMs);
    }
    return reply;
}

void Exchange::clearInput() { m_port.clearInput(); }

void Exchange::close() {
    if (m_port.isOpen()) m_port.close();
}

} // namespace hvx
