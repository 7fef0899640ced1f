/*
 * Parses the lenient number syntax of typed and stored text through one scanner that never fails:
 * it reports through `any` whether a digit was read and through `consumed` how far it got.
 * readNumber takes the value as is, while convertWholeNumber also demands that the whole text was
 * consumed and then range-checks the rounded value.
 */
#include "Numbers.h"

#include <cmath>

namespace hvx {

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads from s; returns the value and sets consumed to the index after the last character
// that belonged to the number (skipped blanks inside it included).
double scan(const QByteArray& s, qsizetype& consumed, bool& any) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skip = [&] {
        while (i < n && isSkipped(s[i])) ++i;
    };
    any = false;
    consumed = 0;
    skip();
    // The blanks may also stand between "&" and "H".
    qsizetype h = i + 1;
    while (h < n && isSkipped(s[h])) ++h;
    // A sign before "&H" is not taken: "-&H10" reads the sign, stops at "&" with no digit and
    // gives 0.
    if (i < n && s[i] == '&' && h < n && (s[h] == 'H' || s[h] == 'h')) {
        i = h + 1;
        double v = 0;
        for (;;) {
            skip();
            if (i >= n) break;
            const int d = hexDigit(s[i]);
            if (d < 0) break;
            v = v * 16 + d;
            any = true;
            ++i;
        }
        consumed = i;
        return v;
    }
    double sign = 1;
    if (i < n && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') sign = -1;
        ++i;
    }
    double v = 0;
    for (;;) {
        skip();
        if (i >= n || s[i] < '0' || s[i] > '9') break;
        v = v * 10 + (s[i] - '0');
        any = true;
        ++i;
    }
    if (i < n && s[i] == '.') {
        ++i;
        double scale = 0.1;
        for (;;) {
            skip();
            if (i >= n || s[i] < '0' || s[i] > '9') break;
            v += (s[i] - '0') * scale;
            scale /= 10;
            any = true;
            ++i;
        }
    }
    consumed = i;
    return any ? sign * v : 0;
}

} // namespace

double readNumber(const QByteArray& text) {
    qsizetype used = 0;
    bool any = false;
    return scan(text, used, any);
}

double readNumber(const QString& text) { return readNumber(text.toLatin1()); }

int readHexField(const QByteArray& field) {
    // Only the first two characters count: "1F" and "1FZ" both give 31, while "G1" gives 0 because
    // reading stops at G.
    const double v = readNumber(QByteArray("&H") + field.left(2));
    return static_cast<int>(v);
}

std::optional<int> roundedWithin(double value, int low, int high) {
    // nearbyint follows the current rounding mode, round-half-to-even by default: 2.5 gives 2 and
    // 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // NaN fails both comparisons.
    if (!(rounded >= low && rounded <= high)) return std::nullopt;
    return static_cast<int>(rounded);
}

std::optional<int> convertWholeNumber(const QString& text) {
    const QByteArray s = text.trimmed().toLatin1();
    if (s.isEmpty()) return std::nullopt;
    for (char c : s)
        if (c == ' ' || c == '\t' || c == '\n') return std::nullopt;
    qsizetype used = 0;
    bool any = false;
    const double v = scan(s, used, any);
    // Trailing text is refused: "12x" stops at x. "&HFFFF" reads 65535, outside the 16-bit range,
    // so it gives nothing.
    if (!any || used != s.size()) return std::nullopt;
    return roundedWithin(v, -32768, 32767);
}

// Only the low byte is shown: 256 gives "00" and -1 gives "FF".
QString hex2(int value) { return QString::asprintf("%02X", value & 0xFF); }

} // namespace hvx
