#include "PortMap.h"
#include "SerialPort.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSignalBlocker>
#include <QThread>

#include <algorithm>
#include <optional>

#ifndef Q_OS_WIN
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#endif

namespace hvx {

void SerialPort::waitForInput(int ms) { QThread::msleep(static_cast<unsigned long>(std::clamp(ms, 0, 1))); }

namespace {

// How long a write may wait for the device to take its bytes before it counts as failed.
constexpr int kWriteStallMs = 10000;

class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(PortMap map) : m_map(std::move(map)) {
        // A device that hangs up (a pseudo-terminal whose far end closed) stays readable for
        // good and every read of it fails: the port's read notifier would fire again at once in
        // every event pass. Close the device on the first such failure, outside the notifier,
        // and report it at the next use of the port.
        QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_context, [this](QSerialPort::SerialPortError e) {
            if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError) return;
            if (!m_port.isOpen() || m_lost) return;
            m_lost = failure();
            const int opening = m_openings;
            QMetaObject::invokeMethod(
                &m_context,
                [this, opening] {
                    if (opening == m_openings && m_lost && m_port.isOpen()) m_port.close();
                },
                Qt::QueuedConnection);
        });
    }
    ~QtSerialPort() override {
        QObject::disconnect(&m_port, nullptr, &m_context, nullptr);
        m_port.close();
    }

    void setPortNumber(int number) override {
        if (m_port.isOpen())
            throw SerialError(SerialError::Kind::Io, QStringLiteral("Operation not valid while the port is open"));
        if (!m_map.deviceFor(number))
            throw SerialError(SerialError::Kind::InvalidPort, QStringLiteral("Invalid port number %1").arg(number));
        m_number = number;
    }
    int portNumber() const override { return m_number; }
    void setSettings(const QString& s) override { m_settings = s; }
    QString settings() const override { return m_settings; }
    // A device closed because it failed counts as open until the window closes it.
    bool isOpen() const override { return m_port.isOpen() || m_lost; }

    void open() override {
        if (isOpen())
            throw SerialError(SerialError::Kind::InUse, QStringLiteral("Port already open"));
        const auto device = m_map.deviceFor(m_number);
        if (!device)
            throw SerialError(SerialError::Kind::InvalidPort, QStringLiteral("Invalid port number %1").arg(m_number));
        const QFileInfo info(*device);
        if (!info.exists())
            throw SerialError(SerialError::Kind::NotFound,
                              QStringLiteral("COM%1 (%2) does not exist").arg(m_number).arg(*device));
        // The lock file is named after the device, so a link and its target must lock the same name.
        const QString path = info.canonicalFilePath();
        m_port.setPortName(path);
        // 19200,n,8,1 whatever the settings text says: every instance of the programs uses it.
        // No modem-line calls: a pseudo-terminal rejects them.
        m_port.setBaudRate(QSerialPort::Baud19200);
        m_port.setDataBits(QSerialPort::Data8);
        m_port.setParity(QSerialPort::NoParity);
        m_port.setStopBits(QSerialPort::OneStop);
        m_port.setFlowControl(QSerialPort::NoFlowControl);
        if (!m_port.open(QIODevice::ReadWrite)) {
            const auto err = m_port.error();
            const QString text = m_port.errorString();
            m_port.clearError();
            const QString name = QStringLiteral("COM%1 (%2)").arg(m_number).arg(*device);
            if (err == QSerialPort::DeviceNotFoundError)
                throw SerialError(SerialError::Kind::NotFound, QStringLiteral("%1 does not exist").arg(name));
            if (err == QSerialPort::PermissionError) {
                // The lock file and the exclusive open both report a permission error; only the
                // file's access rights tell a held port from a forbidden one.
                if (!mayOpen(path))
                    throw SerialError(SerialError::Kind::NoAccess,
                                      QStringLiteral("%1 may not be opened by this user: %2").arg(name, text));
                throw SerialError(SerialError::Kind::InUse, QStringLiteral("%1 is in use").arg(name));
            }
            throw SerialError(SerialError::Kind::Io, QStringLiteral("%1 cannot be opened: %2").arg(name, text));
        }
        ++m_openings;
        m_port.clear(QSerialPort::Input);
        m_port.readAll();
        m_port.clearError();
    }

    void close() override {
        if (m_port.isOpen()) {
            // A failed device fails the clear too; that is no news any more.
            const QSignalBlocker quiet(m_port);
            m_port.clear(QSerialPort::Input);
            m_port.close();
            m_port.clearError();
        }
        m_lost.reset();
    }

    int bytesWaiting() override {
        requireOpen();
        pull();
        return static_cast<int>(m_port.bytesAvailable());
    }

    void clearInput() override {
        requireOpen();
        pull();
        m_port.clear(QSerialPort::Input);
        m_port.readAll();
    }

    void write(const QByteArray& bytes) override {
        requireOpen();
        if (m_port.write(bytes) != bytes.size()) fail();
        // QSerialPort hands its buffer to the device only from its notifier or inside a wait;
        // nothing runs the notifier during a blocking exchange, so drain it here.
        QElapsedTimer stalled;
        stalled.start();
        qint64 left = m_port.bytesToWrite();
        while (left > 0) {
            if (!m_port.waitForBytesWritten(100)) {
                if (m_port.error() == QSerialPort::TimeoutError) m_port.clearError();
                else if (m_port.error() != QSerialPort::NoError) fail();
            }
            const qint64 now = m_port.bytesToWrite();
            if (now < left) {
                stalled.restart();
                left = now;
            } else if (stalled.elapsed() > kWriteStallMs) {
                throw SerialError(SerialError::Kind::Io, QStringLiteral("COM%1: the write timed out").arg(m_number));
            }
        }
        checkGone();
    }

    QByteArray readAll() override {
        requireOpen();
        pull();
        return m_port.readAll();
    }

    void waitForInput(int ms) override {
        requireOpen();
        // Bytes that came since the caller last looked end the wait at once.
        const qint64 before = m_port.bytesAvailable();
        pull();
        if (m_port.bytesAvailable() > before) return;
#ifdef Q_OS_WIN
        if (!m_port.waitForReadyRead(std::max(ms, 0)) && m_port.error() == QSerialPort::TimeoutError)
            m_port.clearError();
        checkGone();
#else
        pollfd watch{m_port.handle(), POLLIN, 0};
        const int ready = ::poll(&watch, 1, std::max(ms, 0));
        if (ready < 0) {
            if (errno == EINTR) return;
            throw SerialError(SerialError::Kind::Io, QStringLiteral("COM%1: %2").arg(m_number).arg(qt_error_string(errno)));
        }
        if (ready == 0) return;
        pull();
        // Hung up with nothing to read: it would report the same at once on every later poll.
        if (!(watch.revents & POLLIN) && (watch.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            m_lost = goneError(QStringLiteral("the line hung up"));
            m_port.close();
            throw *m_lost;
        }
#endif
    }

private:
    static bool mayOpen(const QString& path) {
#ifdef Q_OS_WIN
        Q_UNUSED(path);
        return true;
#else
        return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
#endif
    }
    void requireOpen() {
        if (m_lost) throw *m_lost;
        if (!m_port.isOpen()) throw SerialError(SerialError::Kind::NotOpen, QStringLiteral("Port is not open"));
    }
    // QSerialPort reads the device only from its notifier or inside waitForReadyRead: without
    // this a polling loop that processes no events would see 0 bytes forever.
    void pull() {
        while (m_port.waitForReadyRead(0)) {
        }
        if (m_port.error() == QSerialPort::TimeoutError) m_port.clearError();
        checkGone();
    }
    void checkGone() {
        if (m_lost) throw *m_lost;
        const auto err = m_port.error();
        if (err != QSerialPort::NoError && err != QSerialPort::TimeoutError) fail();
    }
    [[noreturn]] void fail() { throw failure(); }
    // The port's error as thrown, and cleared.
    SerialError failure() {
        const bool gone = m_port.error() == QSerialPort::ResourceError;
        const QString text = m_port.errorString();
        m_port.clearError();
        if (gone) return goneError(text);
        return SerialError(SerialError::Kind::Io, QStringLiteral("COM%1: %2").arg(m_number).arg(text));
    }
    // A vanished device reports a cryptic system text; say what happened first.
    SerialError goneError(const QString& text) const {
        return SerialError(SerialError::Kind::Io,
                           QStringLiteral("COM%1 is no longer available (unplugged or switched off?): %2")
                               .arg(m_number)
                               .arg(text));
    }

    PortMap m_map;
    QObject m_context; // goes before the port, so no queued close outlives it
    QSerialPort m_port;
    // The failure that closed the device while the window still holds the port open.
    std::optional<SerialError> m_lost;
    int m_openings = 0;
    int m_number = 1;
    QString m_settings = QStringLiteral("19200,n,8,1");
};

} // namespace

std::unique_ptr<SerialPort> makeQtSerialPort(const PortMap& map) { return std::make_unique<QtSerialPort>(map); }

std::unique_ptr<SerialPort> QtSerialPortFactory::create() { return makeQtSerialPort(PortMap()); }

} // namespace hvx
