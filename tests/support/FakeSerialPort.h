#pragma once
#include "SerialPort.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace hvx::test {

// The far end of fake serial ports: what was written, what the "scanner" answers. Every port
// a FakeSerialPortFactory creates shares one line, as every window shares one COM port.
struct FakeLine {
    QList<QByteArray> writes;  // one entry per write call
    QByteArray written;        // everything written, in order
    QByteArray input;          // received and not yet read by the open port
    // Called after each write with everything written since the last answer; what it returns is
    // received. Return {} to stay silent.
    std::function<QByteArray(const QByteArray& pending)> responder;
    QByteArray pending;        // written since the last answer was given
    std::optional<SerialError::Kind> openFails; // the next opens fail like this
    std::optional<int> rejectNumbersBelow = 1;  // setPortNumber rejects numbers below this
    int failWritesAfter = -1;  // writes beyond this many bytes in total fail (a vanished port)
    int opens = 0;
    int closes = 0;
    int clears = 0;
    int openPort = 0; // the port number of the last open
    QList<int> portNumbersSet;
    bool isOpen = false;

    // Queues bytes as if the scanner had sent them.
    void receive(const QByteArray& bytes) { input += bytes; }
    void reset() {
        writes.clear();
        written.clear();
        input.clear();
        pending.clear();
    }
};

class FakeSerialPort : public SerialPort {
public:
    explicit FakeSerialPort(std::shared_ptr<FakeLine> line) : m_line(std::move(line)) {}
    ~FakeSerialPort() override {
        if (m_open) close();
    }
    void setPortNumber(int number) override {
        if (m_open) throw SerialError(SerialError::Kind::Io, "Operation not valid while the port is open");
        m_line->portNumbersSet << number;
        if (m_line->rejectNumbersBelow && number < *m_line->rejectNumbersBelow)
            throw SerialError(SerialError::Kind::InvalidPort, QStringLiteral("Invalid port number %1").arg(number));
        m_number = number;
    }
    int portNumber() const override { return m_number; }
    void setSettings(const QString& s) override { m_settings = s; }
    QString settings() const override { return m_settings; }
    bool isOpen() const override { return m_open; }
    void open() override {
        if (m_open) throw SerialError(SerialError::Kind::InUse, "Port already open");
        if (m_line->openFails) throw SerialError(*m_line->openFails, "fake open failure");
        if (m_line->isOpen) throw SerialError(SerialError::Kind::InUse, "fake port in use");
        m_open = true;
        m_line->isOpen = true;
        ++m_line->opens;
        m_line->openPort = m_number;
        m_line->input.clear();
    }
    void close() override {
        if (!m_open) return;
        m_open = false;
        m_line->isOpen = false;
        ++m_line->closes;
        m_line->input.clear();
    }
    int bytesWaiting() override {
        requireOpen();
        return static_cast<int>(m_line->input.size());
    }
    void clearInput() override {
        requireOpen();
        ++m_line->clears;
        m_line->input.clear();
    }
    void write(const QByteArray& bytes) override {
        requireOpen();
        if (m_line->failWritesAfter >= 0 && m_line->written.size() + bytes.size() > m_line->failWritesAfter)
            throw SerialError(SerialError::Kind::Io, "fake write failure");
        m_line->writes << bytes;
        m_line->written += bytes;
        m_line->pending += bytes;
        if (m_line->responder) {
            const QByteArray answer = m_line->responder(m_line->pending);
            if (!answer.isEmpty()) {
                m_line->input += answer;
                m_line->pending.clear();
            }
        }
    }
    QByteArray readAll() override {
        requireOpen();
        QByteArray out = m_line->input;
        m_line->input.clear();
        return out;
    }

private:
    void requireOpen() {
        if (!m_open) throw SerialError(SerialError::Kind::NotOpen, "Port is not open");
    }
    std::shared_ptr<FakeLine> m_line;
    int m_number = 1;
    bool m_open = false;
    QString m_settings = QStringLiteral("19200,n,8,1");
};

class FakeSerialPortFactory : public SerialPortFactory {
public:
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
    int created = 0;
    std::unique_ptr<SerialPort> create() override {
        ++created;
        return std::make_unique<FakeSerialPort>(line);
    }
};

} // namespace hvx::test
