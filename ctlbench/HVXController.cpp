/*
 * Drives the scanner over a serial port. Every member after OpenDevice creates a fresh port from
 * the factory and opens it at the stored number with fixed line settings. It then sends one frame
 * built with the stored password and judges the reply. Only OpenDevice sets the stored port and
 * password and marks the control open; the other members first call requireOpen, which throws
 * ControlError when it is closed. SerialError is rethrown as ControlError, except in OpenDevice,
 * which turns it into false. Downloaded bytes go through ConvertRawToText with the two display
 * options and the clock's year.
 */
#include "HVXController.h"

#include "Clock.h"
#include "Exchange.h"
#include "Frames.h"
#include "SerialPort.h"
#include "UploadConversion.h"

namespace hvx {

namespace {
// The control waits for the scanner as Halvex does.
constexpr int LinkCheckReads = 5;
constexpr double LinkCheckPauseSeconds = 0.05;
constexpr int ClockReads = 10;
constexpr double ClockPauseSeconds = 0.05;
constexpr double LoginTrySeconds = 0.5;
// The download waits this long for its first byte; after that, SilenceSeconds without a byte ends
// the stream.
constexpr double FirstByteSeconds = 5.0;
constexpr double SilenceSeconds = 3.5;
constexpr double GatherSeconds = 0.05;
constexpr double EraseSeconds = 10.0;
const QString LineSettings = QStringLiteral("19200,n,8,1");

// Every member holds its host's window until it returns, so no wait lets a click in: a member
// run in the middle of another's exchange would find the port taken.
QByteArray readRepeatedlyHolding(Exchange& ex, int reads, double pauseSeconds) {
    // The total wait is reads × pause, e.g. 5 × 0.05 = 0.25 s for the link check and 10 × 0.05 =
    // 0.5 s for the clock reply.
    QByteArray reply;
    for (int i = 0; i < reads; ++i) {
        reply += ex.readAll();
        ex.pause(pauseSeconds, Exchange::Blocking);
    }
    return reply;
}
} // namespace

HVXController::HVXController(SerialPortFactory& ports, Clock& clock, QObject* parent)
    : QObject(parent), m_ports(ports), m_clock(clock) {}

HVXController::~HVXController() = default;

void HVXController::requireOpen(const char* member) const {
    // The member's name goes into the message so the host can tell which call was refused.
    if (!m_opened)
        throw ControlError(QStringLiteral("%1: the scanner is not open. Press OpenHVX first.")
                               .arg(QString::fromLatin1(member)));
}

bool HVXController::linkCheck(SerialPort& port) {
    Exchange ex(port, m_clock);
    ex.open(m_port, LineSettings);
    ex.send(LinkCheckFrame(m_password));
    // The link check passes when at least two bytes come back; the same port object is opened
    // again afterwards for the real exchange.
    return readRepeatedlyHolding(ex, LinkCheckReads, LinkCheckPauseSeconds).size() >= 2;
}

bool HVXController::OpenDevice(const QString& password, std::int16_t& portNumber) {
    // The flag is cleared first, so a failed login leaves the control closed even if it was open
    // before.
    m_opened = false;
    QByteArray padded = password.toLatin1();
    PadPassword(padded);
    const QByteArray frame = LoginFrame(padded);
    const QByteArray ack = MakeAckFrame();
    try {
        auto port = m_ports.create();
        Exchange ex(*port, m_clock);
        ex.open(portNumber, LineSettings);
        QByteArray reply;
        // Up to three tries, each clearing input, sending, waiting 0.5 s and reading, so at most
        // about 1.5 s. It stops as soon as the reply equals the acknowledgement exactly.
        for (int attempt = 0; attempt < 3 && reply != ack; ++attempt) {
            ex.clearInput();
            ex.send(frame);
            ex.pause(LoginTrySeconds, Exchange::Blocking);
            reply = ex.readAll();
        }
        if (reply != ack) return false;
    } catch (const SerialError&) {
        return false;
    }
    // The port and password are kept only after an acknowledgement; the caller's portNumber is not
    // changed.
    m_port = portNumber;
    m_password = padded;
    m_opened = true;
    return true;
}

// Only clears the flag; no port stays open between calls, since each member creates its own.
void HVXController::CloseDevice() { m_opened = false; }

bool HVXController::SyncHostTime() {
    requireOpen("SyncHostTime");
    try {
        auto port = m_ports.create();
        Exchange ex(*port, m_clock);
        ex.open(m_port, LineSettings);
        ex.send(SetClockFrame(m_password, ClockBytes(m_clock.now())));
        // The whole gathered reply must equal exactly one acknowledgement frame, so any extra byte
        // counts as failure.
        return readRepeatedlyHolding(ex, ClockReads, ClockPauseSeconds) == MakeAckFrame();
    } catch (const SerialError& e) {
        throw ControlError(e.message());
    }
}

QString HVXController::DownloadData() {
    requireOpen("DownloadData");
    QByteArray held;
    try {
        auto port = m_ports.create();
        if (!linkCheck(*port)) throw ControlError(QStringLiteral("The scanner does not answer on COM%1.").arg(m_port));
        Exchange ex(*port, m_clock);
        ex.open(m_port, LineSettings);
        // Bytes waiting before the request are dropped so they are not taken as download data.
        ex.clearInput();
        ex.send(DownloadFrame(m_password));
        if (!ex.waitForBytes(1, FirstByteSeconds, Exchange::Blocking))
            throw ControlError(QStringLiteral("The scanner sent no data."));
        // The stream's end is known only by silence. While it flows, what came is read in
        // gatherings rather than byte by byte, so the wait does not wake for every byte.
        while (ex.waitForBytes(1, SilenceSeconds, Exchange::Blocking)) {
            held += ex.readAll();
            ex.pause(GatherSeconds, Exchange::Blocking);
        }
    } catch (const SerialError& e) {
        throw ControlError(e.message());
    }
    ConversionOptions options;
    options.RtcStampEnabled = m_showRtc;
    options.MachineIdEnabled = m_showMachineId;
    // The clock's year goes to the conversion as the current year.
    options.currentYear = m_clock.now().date().year();
    const ConversionResult r = ConvertRawToText(held, options);
    if (!r.ok) throw ControlError(r.failure);
    return r.report;
}

void HVXController::EraseData() {
    requireOpen("EraseData");
    try {
        auto port = m_ports.create();
        if (!linkCheck(*port)) throw ControlError(QStringLiteral("The scanner does not answer on COM%1.").arg(m_port));
        Exchange ex(*port, m_clock);
        ex.open(m_port, LineSettings);
        ex.send(EraseFrame(m_password));
        // The result of the wait is ignored. Whatever has arrived after 5 bytes or 10 s must equal
        // the acknowledgement, so fewer or more bytes fail.
        ex.waitForBytes(5, EraseSeconds, Exchange::Blocking);
        if (ex.readAll() != MakeAckFrame()) throw ControlError(QStringLiteral("The scanner did not confirm the erase."));
    } catch (const SerialError& e) {
        throw ControlError(e.message());
    }
}

} // namespace hvx
