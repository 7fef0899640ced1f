#include "PortMap.h"
#include "SerialPort.h"

#include <QFileInfo>
#include <QSerialPort>

namespace hvx {

namespace {

class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(PortMap map) : m_map(std::move(map)) {}
    ~QtSerialPort() override { m_port.close(); }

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
    bool isOpen() const override { return m_port.isOpen(); }

    void open() override {
        if (m_port.isOpen())
            throw SerialError(SerialError::Kind::InUse, QStringLiteral("Port already open"));
        const auto device = m_map.deviceFor(m_number);
        if (!device)
            throw SerialError(SerialError::Kind::InvalidPort, QStringLiteral("Invalid port number %1").arg(m_number));
        if (!QFileInfo::exists(*device))
            throw SerialError(SerialError::Kind::NotFound,
                              QStringLiteral("COM%1 (%2) does not exist").arg(m_number).arg(*device));
        m_port.setPortName(*device);
        if (!m_port.open(QIODevice::ReadWrite)) {
            const auto err = m_port.error();
            const QString text = m_port.errorString();
            m_port.clearError();
            if (err == QSerialPort::PermissionError)
                throw SerialError(SerialError::Kind::InUse,
                                  QStringLiteral("COM%1 (%2) is in use: %3").arg(m_number).arg(*device, text));
            if (err == QSerialPort::DeviceNotFoundError)
                throw SerialError(SerialError::Kind::NotFound,
                                  QStringLiteral("COM%1 (%2) does not exist").arg(m_number).arg(*device));
            throw SerialError(SerialError::Kind::Io,
                              QStringLiteral("COM%1 (%2) cannot be opened: %3").arg(m_number).arg(*device, text));
        }
        // A pseudo-terminal rejects the modem-line calls, so only the line settings are set.
        m_port.setBaudRate(QSerialPort::Baud19200);
        m_port.setDataBits(QSerialPort::Data8);
        m_port.setParity(QSerialPort::NoParity);
        m_port.setStopBits(QSerialPort::OneStop);
        m_port.setFlowControl(QSerialPort::NoFlowControl);
        m_port.clear(QSerialPort::Input);
        m_port.readAll();
        m_port.clearError();
    }

    void close() override {
        if (!m_port.isOpen()) return;
        m_port.clear(QSerialPort::Input);
        m_port.close();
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
        // Drain to the device now: nothing else runs the port's event notifier.
        while (m_port.bytesToWrite() > 0) {
            if (!m_port.waitForBytesWritten(1000)) {
                if (m_port.error() != QSerialPort::NoError && m_port.error() != QSerialPort::TimeoutError) fail();
                if (m_port.error() == QSerialPort::TimeoutError) {
                    m_port.clearError();
                    continue;
                }
            }
        }
        checkGone();
    }

    QByteArray readAll() override {
        requireOpen();
        pull();
        return m_port.readAll();
    }

private:
    void requireOpen() {
        if (!m_port.isOpen()) throw SerialError(SerialError::Kind::NotOpen, QStringLiteral("Port is not open"));
    }
    // QSerialPort reads the device only from its notifier or inside waitForReadyRead.
    void pull() {
        while (m_port.waitForReadyRead(0)) {
        }
        if (m_port.error() == QSerialPort::TimeoutError) m_port.clearError();
        checkGone();
    }
    void checkGone() {
        const auto err = m_port.error();
        if (err == QSerialPort::ResourceError || err == QSerialPort::ReadError || err == QSerialPort::WriteError)
            fail();
    }
    [[noreturn]] void fail() {
        const QString text = m_port.errorString();
        m_port.clearError();
        throw SerialError(SerialError::Kind::Io, QStringLiteral("COM%1: %2").arg(m_number).arg(text));
    }

    PortMap m_map;
    QSerialPort m_port;
    int m_number = 1;
    QString m_settings = QStringLiteral("19200,n,8,1");
};

} // namespace

std::unique_ptr<SerialPort> makeQtSerialPort(const PortMap& map) { return std::make_unique<QtSerialPort>(map); }

std::unique_ptr<SerialPort> QtSerialPortFactory::create() { return makeQtSerialPort(PortMap()); }

} // namespace hvx
