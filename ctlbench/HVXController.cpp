#include "HVXController.h"

#include "Clock.h"
#include "Frames.h"
#include "SerialPort.h"
#include "UploadConversion.h"
#include "Waits.h"

namespace hvx {

namespace {
// Reads of the scanner's short answers: as Halvex's upload page does its link check.
constexpr int LinkCheckReads = 5;
constexpr int LinkCheckDelayMs = 50;
constexpr double LoginTrySeconds = 0.5;
constexpr double FirstByteSeconds = 5.0;
constexpr double SilenceSeconds = 3.5;
constexpr double EraseSeconds = 10.0;
} // namespace

HVXController::HVXController(SerialPortFactory& ports, Clock& clock, QObject* parent)
    : QObject(parent), m_ports(ports), m_clock(clock) {}

HVXController::~HVXController() = default;

void HVXController::requireOpen(const char* member) const {
    if (!m_opened)
        throw ControlError(QStringLiteral("%1: the scanner is not open. Press OpenHVX first.")
                               .arg(QString::fromLatin1(member)));
}

std::unique_ptr<SerialPort> HVXController::openPort() {
    auto port = m_ports.create();
    port->setPortNumber(m_port);
    port->setSettings(QStringLiteral("19200,n,8,1"));
    port->open();
    port->clearInput();
    return port;
}

QByteArray HVXController::collect(SerialPort& port, int reads, int delayMs) {
    QByteArray reply;
    for (int i = 0; i < reads; ++i) {
        reply += port.readAll();
        DelayMs(m_clock, delayMs);
    }
    return reply;
}

bool HVXController::linkCheck() {
    auto port = openPort();
    port->write(LinkCheckFrame(m_password));
    const QByteArray reply = collect(*port, LinkCheckReads, LinkCheckDelayMs);
    port->close();
    return reply.size() >= 2;
}

bool HVXController::OpenDevice(const QString& password, std::int16_t& portNumber) {
    m_opened = false;
    QByteArray padded = password.toLatin1();
    PadPassword(padded);
    const QByteArray frame = LoginFrame(padded);
    const QByteArray ack = MakeAckFrame();
    try {
        auto port = m_ports.create();
        port->setPortNumber(portNumber);
        port->setSettings(QStringLiteral("19200,n,8,1"));
        port->open();
        QByteArray reply;
        for (int attempt = 0; attempt < 3 && reply != ack; ++attempt) {
            port->clearInput();
            port->write(frame);
            const float start = m_clock.secondsSinceMidnight();
            while (SecondsSince(m_clock, start) <= LoginTrySeconds) m_clock.pauseBriefly();
            reply = port->readAll();
        }
        port->close();
        if (reply != ack) return false;
    } catch (const SerialError&) {
        return false;
    }
    m_port = portNumber;
    m_password = padded;
    m_opened = true;
    return true;
}

void HVXController::CloseDevice() { m_opened = false; }

bool HVXController::SyncHostTime() {
    requireOpen("SyncHostTime");
    try {
        auto port = openPort();
        port->write(SetClockFrame(m_password, ClockBytes(m_clock.now())));
        const QByteArray reply = collect(*port, 10, 50);
        port->close();
        return reply == MakeAckFrame();
    } catch (const SerialError& e) {
        throw ControlError(e.message());
    }
}

QString HVXController::DownloadData() {
    requireOpen("DownloadData");
    QByteArray held;
    try {
        if (!linkCheck()) throw ControlError(QStringLiteral("The scanner does not answer on COM%1.").arg(m_port));
        auto port = openPort();
        port->write(DownloadFrame(m_password));
        float start = m_clock.secondsSinceMidnight();
        while (port->bytesWaiting() < 1) {
            if (SecondsSince(m_clock, start) > FirstByteSeconds) {
                port->close();
                throw ControlError(QStringLiteral("The scanner sent no data."));
            }
            m_clock.pauseBriefly();
        }
        start = m_clock.secondsSinceMidnight();
        for (;;) {
            const QByteArray got = port->readAll();
            if (!got.isEmpty()) {
                held += got;
                start = m_clock.secondsSinceMidnight();
                m_clock.processEvents();
            } else if (SecondsSince(m_clock, start) > SilenceSeconds) {
                break;
            } else {
                m_clock.pauseBriefly();
            }
        }
        port->close();
    } catch (const SerialError& e) {
        throw ControlError(e.message());
    }
    ConversionOptions options;
    options.RtcStampEnabled = m_showRtc;
    options.MachineIdEnabled = m_showMachineId;
    options.currentYear = m_clock.now().date().year();
    const ConversionResult r = ConvertRawToText(held, options);
    if (!r.ok) throw ControlError(r.failure);
    return r.report;
}

void HVXController::EraseData() {
    requireOpen("EraseData");
    try {
        if (!linkCheck()) throw ControlError(QStringLiteral("The scanner does not answer on COM%1.").arg(m_port));
        auto port = openPort();
        port->write(EraseFrame(m_password));
        const float start = m_clock.secondsSinceMidnight();
        while (port->bytesWaiting() < 5 && SecondsSince(m_clock, start) <= EraseSeconds) m_clock.processEvents();
        const QByteArray reply = port->readAll();
        port->close();
        if (reply != MakeAckFrame()) throw ControlError(QStringLiteral("The scanner did not confirm the erase."));
    } catch (const SerialError& e) {
        throw ControlError(e.message());
    }
}

} // namespace hvx
