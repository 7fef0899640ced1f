#pragma once
#include "Clock.h"

#include <QByteArray>
#include <QString>

namespace hvx {

class SerialPort;

// One exchange with the scanner on a window's own serial port. It holds the port open from
// open() to close() and closes it on every way out: when it goes out of scope, also after an
// exception. Every failure of the port is thrown as SerialError to the caller.
//
//     Exchange ex(*MSComm1, app().clock());
//     ex.open(CommPortNumber);                      // close if open, set number, open
//     ex.send(EraseFrame(LoginPassword));
//     if (!ex.waitForBytes(5, 10, Exchange::Responsive)) { ... time-out ... }
//     const QByteArray reply = ex.readAll();        // port closed when ex goes
//
// Waits measure their limit on the clock's seconds since midnight (a day added when midnight
// passes); a limit of n seconds is reached when more than n seconds have passed.
class Exchange {
public:
    // Responsive: the window handles its events while the wait sleeps. Blocking: it does not.
    // Either way the wait sleeps until bytes arrive or its limit passes (WaitUntil).
    using Waiting = hvx::Waiting;
    static constexpr Waiting Responsive = Waiting::Responsive;
    static constexpr Waiting Blocking = Waiting::Blocking;

    Exchange(SerialPort& port, Clock& clock);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Closes the port if it is open, sets its number (and line settings, when given) and opens it.
    void open(int portNumber, const QString& settings = QString());
    // One write of the whole text.
    void send(const QByteArray& bytes);
    // Waits until at least `count` bytes wait in the port: true when they came, false when
    // more than `limitSeconds` passed first. Reads nothing.
    bool waitForBytes(int count, double limitSeconds, Waiting how);
    // Waits until more than `seconds` have passed.
    void pause(double seconds, Waiting how);
    // Everything waiting, removed from the port.
    QByteArray readAll();
    // `reads` times: reads everything waiting and appends it, then DelayMs(`pauseMs`).
    QByteArray readRepeatedly(int reads, int pauseMs);
    // Discards everything waiting.
    void clearInput();
    // Closes the port now (also done by the destructor).
    void close();

    SerialPort& port() { return m_port; }

private:
    SerialPort& m_port;
    Clock& m_clock;
};

} // namespace hvx
