#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace hvx {

class Clock;
class SerialPort;
class SerialPortFactory;

// An error the device control raises to its host.
class ControlError : public std::runtime_error {
public:
    explicit ControlError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The scanner's device control: opens the scanner on a COM port with its password and drives
// it with the same frames and upload conversion as Halvex. It keeps its two display options
// itself.
class HVXController : public QObject {
    Q_OBJECT
public:
    HVXController(SerialPortFactory& ports, Clock& clock, QObject* parent = nullptr);
    ~HVXController() override;

    bool Opened() const { return m_opened; }
    bool ShowRTC() const { return m_showRtc; }
    void setShowRTC(bool on) { m_showRtc = on; }
    bool ShowMachineID() const { return m_showMachineId; }
    void setShowMachineID(bool on) { m_showMachineId = on; }

    // Logs in with the password (padded as Halvex pads it) on the port; keeps both for the
    // later calls. False when the scanner did not acknowledge.
    bool OpenDevice(const QString& password, std::int16_t& portNumber);
    void CloseDevice();
    // Sets the scanner's clock from the PC's; true when the scanner acknowledged.
    bool SyncHostTime();
    // The collected records as the text report.
    QString DownloadData();
    void EraseData();

private:
    void requireOpen(const char* member) const;
    bool linkCheck(SerialPort& port);

    SerialPortFactory& m_ports;
    Clock& m_clock;
    bool m_opened = false;
    bool m_showRtc = false;
    bool m_showMachineId = false;
    int m_port = 1;
    QByteArray m_password = QByteArray(8, ' ');
};

} // namespace hvx
