/*
 * Opens a pseudo-terminal pair for the simulator. The master is the scanner's non-blocking end,
 * and the device side, the end programs open as their serial port, is also opened and set raw at
 * 19200 baud.
 */
#include "Pty.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace hvxsim {

Pty::~Pty() {
    if (m_device >= 0) ::close(m_device);
    if (m_master >= 0) ::close(m_master);
}

bool Pty::create(QString* error) {
    // Records which step failed together with errno's text and returns false; descriptors already
    // opened stay in the members and the destructor closes them.
    auto fail = [&](const char* what) {
        *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0) return fail("posix_openpt");
    if (::grantpt(m_master) != 0) return fail("grantpt");
    if (::unlockpt(m_master) != 0) return fail("unlockpt");
    const char* name = ::ptsname(m_master);
    if (!name) return fail("ptsname");
    m_path = QString::fromLocal8Bit(name);
    // The device side is held open here as well, so the line stays up between programs.
    m_device = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_device < 0) return fail("open device side");
    termios tio{};
    // Raw mode and the speed are applied to the device side, the end the programs read their
    // settings from.
    if (::tcgetattr(m_device, &tio) != 0) return fail("tcgetattr");
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    if (::tcsetattr(m_device, TCSANOW, &tio) != 0) return fail("tcsetattr");
    return true;
}

} // namespace hvxsim
