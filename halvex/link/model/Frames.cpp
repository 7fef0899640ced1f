/*
 * Builds the byte frames sent to the scanner and decodes its clock bytes. Command frames are STX,
 * body, CR, checksum, ETX, where the body is a blank-padded password with a command letter. The
 * settings frame instead carries the image as nibble pairs, and PrepareSettingsFrame stores its
 * checksum in the image beforehand.
 */
#include "Frames.h"

#include <QDate>
#include <QTime>

namespace hvx {

std::int32_t PadPassword(QByteArray& password) {
    if (password.isEmpty()) {
        password = QByteArray(8, ' ');
        return 256;
    }
    std::int32_t sum = 0;
    // The sum stays below 128 at every step, and each padding blank adds 0x20. Example: "ab" gives
    // (97 + 98) % 128 = 67, and six blanks take it to 3.
    for (char c : password) sum = (sum + static_cast<unsigned char>(c)) % 128;
    while (password.size() < 8) {
        password += ' ';
        sum = (sum + 0x20) % 128;
    }
    return sum;
}

std::uint8_t FrameChecksum(std::int64_t sum, int mask) {
    // Example: a sum of 0x1A7 gives 0x27 with either mask.
    return static_cast<std::uint8_t>(((sum & mask) | 0x20) & 0xFF);
}

QByteArray CommandFrame(const QByteArray& body, int mask) {
    // The sum starts at CR because the CR after the body is counted; STX and ETX are not.
    std::int64_t sum = CR;
    for (char c : body) sum += static_cast<unsigned char>(c);
    QByteArray f;
    f.reserve(body.size() + 4);
    f += STX;
    f += body;
    f += CR;
    f += static_cast<char>(FrameChecksum(sum, mask));
    f += ETX;
    return f;
}

namespace {
QByteArray padded(QByteArray p) {
    PadPassword(p);
    return p;
}
QByteArray simple(const QByteArray& password, char letter) { return CommandFrame(padded(password) + letter, 0x7F); }
// Leading and trailing blanks only: a tab or CR pasted into the login's box is part of the
// password the scanner knows.
QByteArray trimBlanks(const QByteArray& text) {
    qsizetype first = 0, end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    return text.mid(first, end - first);
}
} // namespace

// Here 'P' comes before the padded password, while the other short frames put their letter after
// it. Example: "1234" gives the body "P1234    ", which sums with CR to 0x1A7, so the checksum is
// 0x27.
QByteArray LoginFrame(const QByteArray& password) { return CommandFrame(QByteArray("P") + padded(password), 0x7F); }
QByteArray LinkCheckFrame(const QByteArray& password) { return simple(password, 'P'); }
QByteArray DownloadFrame(const QByteArray& password) { return simple(password, 'D'); }
QByteArray EraseFrame(const QByteArray& password) { return simple(password, 'E'); }

QByteArray ChangePasswordFrame(const QByteArray& current, const QByteArray& newPassword) {
    return CommandFrame(padded(current) + 'C' + padded(newPassword), 0x5F);
}

QByteArray SetClockFrame(const QByteArray& password, const QByteArray& clockBytes) {
    return CommandFrame(padded(password) + 'T' + clockBytes, 0x5F);
}

QByteArray ReadClockFrame(const QByteArray& password, const QByteArray& clockBytes) {
    return CommandFrame(padded(password) + 'R' + clockBytes, 0x5F);
}

QByteArray SettingsFramePassword(const QByteArray& loginPassword) { return padded(trimBlanks(loginPassword)); }

void PrepareSettingsFrame(SettingsImage& image, const QByteArray& loginPassword) {
    QByteArray pw = trimBlanks(loginPassword);
    // The password enters as PadPassword's 7-bit sum rather than its bytes, and the cells enter as
    // raw values rather than nibble characters.
    std::int64_t sum = PadPassword(pw);
    sum += 'Z';
    for (int i = 0; i < SettingsImage::SettingCount; ++i) sum += image[i];
    image.set(SettingsImage::ChecksumCell, FrameChecksum(sum, 0x5F));
    image.set(SettingsImage::EndCell, 3);
}

QByteArray NibbleChar(int value) {
    // A nibble above 9 goes past '9': 0xA7 gives ':' and '7'.
    QByteArray out(2, '0');
    out[0] = static_cast<char>(0x30 + ((value >> 4) & 0x0F));
    out[1] = static_cast<char>(0x30 + (value & 0x0F));
    return out;
}

QByteArray SettingsFrame(const SettingsImage& image, const QByteArray& loginPassword) {
    QByteArray f;
    f += STX;
    f += SettingsFramePassword(loginPassword);
    f += 'Z';
    for (int i = 0; i <= SettingsImage::ChecksumCell; ++i) f += NibbleChar(image[i]);
    f += static_cast<char>(image[SettingsImage::EndCell]);
    return f;
}

QByteArray ClockBytes(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    QByteArray b(6, 0);
    // Only the year's last two digits survive; minute 59 becomes 0x4B.
    b[0] = static_cast<char>(d.year() % 100 + 0x10);
    b[1] = static_cast<char>(d.month() + 0x10);
    b[2] = static_cast<char>(d.day() + 0x10);
    b[3] = static_cast<char>(t.hour() + 0x10);
    b[4] = static_cast<char>(t.minute() + 0x10);
    b[5] = static_cast<char>(t.second() + 0x10);
    return b;
}

ClockFields DecodeClockBytes(const QByteArray& six) {
    // A missing byte decodes as -16, so a short reply gives negative fields and year 2000 − 16.
    auto at = [&](int i) { return i < six.size() ? static_cast<unsigned char>(six[i]) - 0x10 : -0x10; };
    return {2000 + at(0), at(1), at(2), at(3), at(4), at(5)};
}

QByteArray MakeAckFrame() { return QByteArray("\x02\x06\x0D\x33\x03", 5); }
QByteArray MakeNakFrame() { return QByteArray("\x02\x15\x0D\x22\x03", 5); }

QByteArray ClockReplyFrame(const QByteArray& clockBytes) { return CommandFrame(clockBytes, 0x7F); }

} // namespace hvx
