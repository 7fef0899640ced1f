#pragma once
#include "SettingsImage.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

namespace hvx {

constexpr char STX = 0x02;
constexpr char CR = 0x0D;
constexpr char ETX = 0x03;

// Pads a password with blanks to eight characters (longer ones stay as they are) and returns
// the running 7-bit sum of its characters. The empty text gives eight blanks and the sum 256.
std::int32_t PadPassword(QByteArray& password);

// (sum And mask) Or 0x20; both masks (0x7F, 0x5F) give the same byte.
std::uint8_t FrameChecksum(std::int64_t sum, int mask);

// STX, body, CR, checksum, ETX.
QByteArray CommandFrame(const QByteArray& body, int mask);

// `password` is the text to pad (typed text, or LoginPassword).
QByteArray LoginFrame(const QByteArray& password);
QByteArray LinkCheckFrame(const QByteArray& password);
QByteArray DownloadFrame(const QByteArray& password);
QByteArray EraseFrame(const QByteArray& password);
QByteArray ChangePasswordFrame(const QByteArray& current, const QByteArray& newPassword);
QByteArray SetClockFrame(const QByteArray& password, const QByteArray& clockBytes);
QByteArray ReadClockFrame(const QByteArray& password, const QByteArray& clockBytes);

// Writes the checksum into cell 128 and the end byte 3 into cell 129.
void PrepareSettingsFrame(SettingsImage& image, const QByteArray& loginPassword);
// STX, password, "Z", cells 0 to 128 as nibble pairs, cell 129 raw (269 bytes with an
// eight-character password). Cells 128 and 129 must have been prepared.
QByteArray SettingsFrame(const SettingsImage& image, const QByteArray& loginPassword);
// The password the settings frame carries: trimmed, then padded again.
QByteArray SettingsFramePassword(const QByteArray& loginPassword);

// A value 0..255 as two characters, 0x30 + high nibble, 0x30 + low nibble.
QByteArray NibbleChar(int value);

// Year's last two digits, month, day, hour, minute, second, each plus 0x10.
QByteArray ClockBytes(const QDateTime& when);
// Decodes six clock bytes: year 2000 + (b - 0x10), the others b - 0x10. The result may be an
// invalid date (a clock byte out of range).
struct ClockFields {
    int year, month, day, hour, minute, second;
};
ClockFields DecodeClockBytes(const QByteArray& six);

// The scanner's short replies.
QByteArray MakeAckFrame();
QByteArray MakeNakFrame();
// A ClockReply: STX, six clock bytes, CR, checksum, ETX.
QByteArray ClockReplyFrame(const QByteArray& clockBytes);

} // namespace hvx
