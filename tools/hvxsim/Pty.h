#pragma once
#include <QByteArray>
#include <QString>

namespace hvxsim {

// A pseudo-terminal whose device side the programs open as their serial port. The simulator
// keeps the device side open too, so the line stays up while no program holds it.
class Pty {
public:
    Pty() = default;
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // Creates it in raw mode (no echo, no line editing, bytes unchanged). False with `error` set
    // when the system gives no pseudo-terminal.
    bool create(QString* error);
    QString devicePath() const { return m_path; }
    // The scanner's end: non-blocking.
    int fd() const { return m_master; }

private:
    int m_master = -1;
    int m_device = -1;
    QString m_path;
};

} // namespace hvxsim
