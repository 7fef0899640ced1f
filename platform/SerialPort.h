#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

namespace hvx {

class PortMap;

// A failed open, read or write. The message says which failure it was.
class SerialError : public std::runtime_error {
public:
    // NoAccess: the device exists but this user may not open it.
    enum class Kind { InvalidPort, NotFound, InUse, NoAccess, Io, NotOpen };
    SerialError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// The serial-port control as the windows use it. Reception is polled; a read never blocks.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // The port the next open uses. A number the system rejects fails here.
    virtual void setPortNumber(int number) = 0;
    virtual int portNumber() const = 0;
    // "19200,n,8,1"
    virtual void setSettings(const QString& settings) = 0;
    virtual QString settings() const = 0;
    virtual bool isOpen() const = 0;
    // Fails when the port is missing or in use; a fresh open starts with empty input.
    virtual void open() = 0;
    // Discards unread input.
    virtual void close() = 0;
    // Bytes received and not yet read.
    virtual int bytesWaiting() = 0;
    virtual void clearInput() = 0;
    // Bytes go out in order, without waiting for a reply.
    virtual void write(const QByteArray& bytes) = 0;
    // Every byte received and not yet read; empty when nothing waits.
    virtual QByteArray readAll() = 0;
    // Sleeps until new input arrives, the port fails (thrown) or `ms` milliseconds pass,
    // without handling any window event. A port that cannot watch its line pauses a moment.
    virtual void waitForInput(int ms);
};

class SerialPortFactory {
public:
    virtual ~SerialPortFactory() = default;
    virtual std::unique_ptr<SerialPort> create() = 0;
};

// QSerialPort behind the COM port map.
std::unique_ptr<SerialPort> makeQtSerialPort(const PortMap& map);

class QtSerialPortFactory : public SerialPortFactory {
public:
    std::unique_ptr<SerialPort> create() override;
};

} // namespace hvx
