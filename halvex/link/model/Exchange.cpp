#include "Exchange.h"

#include "Clock.h"
#include "SerialPort.h"
#include "Waits.h"

namespace hvx {

Exchange::Exchange(SerialPort& port, Clock& clock) : m_port(port), m_clock(clock) {}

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
    if (!settings.isEmpty()) m_port.setSettings(settings);
    m_port.open();
}

void Exchange::send(const QByteArray& bytes) { m_port.write(bytes); }

void Exchange::idle(Waiting how) {
    if (how == Responsive) m_clock.processEvents();
    else m_clock.pauseBriefly();
}

bool Exchange::waitForBytes(int count, double limitSeconds, Waiting how) {
    const float start = m_clock.secondsSinceMidnight();
    for (;;) {
        if (m_port.bytesWaiting() >= count) return true;
        if (SecondsSince(m_clock, start) > limitSeconds) return false;
        idle(how);
    }
}

void Exchange::pause(double seconds, Waiting how) {
    const float start = m_clock.secondsSinceMidnight();
    while (SecondsSince(m_clock, start) <= seconds) idle(how);
}

QByteArray Exchange::readAll() { return m_port.readAll(); }

QByteArray Exchange::readRepeatedly(int reads, int pauseMs) {
    QByteArray reply;
    for (int i = 0; i < reads; ++i) {
        reply += m_port.readAll();
        DelayMs(m_clock, pauseMs);
    }
    return reply;
}

void Exchange::clearInput() { m_port.clearInput(); }

void Exchange::close() {
    if (m_port.isOpen()) m_port.close();
}

} // namespace hvx
