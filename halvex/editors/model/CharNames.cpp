#include "CharNames.h"

#include "Numbers.h"

namespace hvx {

namespace {

const char* const ControlNames[33] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP",
};

// Values 13 to 28 of the keyboard presentation; 26 has no key.
const char* const KeyNames[16] = {
    "Enter", "Tab", "BS", "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "", "Esc", "S-Tab",
};

// The value as a whole number from 0 to 255 when it is exactly one, else -1. Only whole
// values are named one by one; fractions count only inside the closed ranges.
int exactCode(double v) {
    if (!(v >= 0 && v <= 255)) return -1;
    const int i = static_cast<int>(v);
    return i == v ? i : -1;
}

// The printable character of a value from 33 to 126 (fractions round to a code in that range).
QString printable(double v) {
    if (!(v >= 33 && v <= 126)) return QString();
    return QString(QChar(static_cast<char16_t>(roundedWithin(v, 33, 126).value_or(0))));
}

} // namespace

QString CharCodeName(const QString& text) {
    const double v = readNumber(text);
    const int code = exactCode(v);
    if (code >= 0 && code <= 32) return QString::fromLatin1(ControlNames[code]);
    if (code == 127) return QStringLiteral("DEL");
    return printable(v);
}

QString KeyCodeName(const QString& text) {
    const double v = readNumber(text);
    const int code = exactCode(v);
    if (code == 0) return QStringLiteral(" ");
    if (v >= 1 && v <= 12) return QStringLiteral("F ") + QString::number(v, 'g', 15);
    if (code >= 13 && code <= 28) return QString::fromLatin1(KeyNames[code - 13]);
    if (code == 32) return QStringLiteral("Space");
    return printable(v);
}

} // namespace hvx
