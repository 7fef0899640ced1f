/*
 * Converts between Windows-1252 bytes and QString, one character per byte. Bytes 0x80 to 0x9F go
 * through a 32-entry table, and every other byte is its own code point. The reverse direction
 * searches that table for characters outside those direct ranges.
 */
#include "AnsiText.h"

namespace hvx {

namespace {

// 0x80..0x9F; the five bytes the code page leaves open keep their own code point.
constexpr char16_t upperControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t toChar(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return upperControls[byte - 0x80];
    return byte;
}

} // namespace

QString ansiToText(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    // Each byte yields exactly one QChar, so the text has as many characters as the input has
    // bytes.
    for (char b : bytes) text.append(QChar(toChar(static_cast<unsigned char>(b))));
    return text;
}

QByteArray textToAnsi(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // Each UTF-16 unit is converted alone, so a character outside the Basic Multilingual Plane
    // gives two bytes.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        char out = '?';
        // 0x80 to 0x9F is left out here so those code points map only through the table. For
        // example U+00E9 gives byte 0xE9, while U+4E2D matches nothing and stays "?".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out = static_cast<char>(u);
        } else {
            for (int i = 0; i < 32; ++i)
                if (upperControls[i] == u) out = static_cast<char>(0x80 + i);
        }
        bytes.append(out);
    }
    return bytes;
}

} // namespace hvx
