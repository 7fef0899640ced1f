// Fuzz entry point of the number reader: any text must read to a defined value (no signed
// overflow, no conversion of an out-of-range double), and the value must agree with an
// independent reading of the rule: blanks, tabs and line feeds are dropped anywhere, then
// "&H" and hexadecimal digits, or a sign, decimal digits and a fraction, up to the first
// character that does not belong. The library's strtod does the arithmetic of the reference.
#include "Numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "number reader invariant broken: %s\n", what);
    std::abort();
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Reference {
    double value = 0;
    std::size_t used = 0; // characters of the blank-free text that belong to the number
    bool any = false;     // a digit was read
};

Reference reference(const std::string& text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    Reference r;
    std::string literal;
    std::size_t i = 0;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        i = 2;
        literal = "0x";
        while (i < s.size() && isHex(s[i])) literal += s[i++];
        r.any = i > 2;
    } else {
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) literal += s[i++];
        while (i < s.size() && isDigit(s[i])) {
            literal += s[i++];
            r.any = true;
        }
        if (i < s.size() && s[i] == '.') {
            literal += s[i++];
            while (i < s.size() && isDigit(s[i])) {
                literal += s[i++];
                r.any = true;
            }
        }
    }
    r.used = i;
    if (r.any) r.value = std::strtod(literal.c_str(), nullptr);
    return r;
}

// The reader adds digit by digit, so a long text may differ from the correctly rounded value
// in its last bits, and a value at the very top of the double range may already be infinite.
bool agrees(double read, double expected) {
    if (read == expected) return true;
    if (std::isinf(read) && !std::isinf(expected)) return std::fabs(expected) > 1e308 && (read > 0) == (expected > 0);
    if (std::isinf(read) || std::isinf(expected)) return false;
    return std::fabs(read - expected) <= 1e-12 * std::fabs(expected);
}

// Whether the text counts as wholly a number: Qt's trimmed() drops the white space around it
// (CR among it), and no blank, tab or line feed may stay inside.
bool wholeText(const QString& text) {
    const QByteArray t = text.trimmed().toLatin1();
    if (t.isEmpty() || t.contains(' ') || t.contains('\t') || t.contains('\n')) return false;
    const Reference ref = reference(t.toStdString());
    return ref.any && ref.used == std::size_t(t.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hvx;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::string text(bytes.constData(), size);

    const double read = readNumber(bytes);
    check(!std::isnan(read), "a text read as NaN");
    check(agrees(read, reference(text).value), "the value differs from the reference reading");
    const QString latin = QString::fromLatin1(bytes);
    check(readNumber(latin) == read, "the text and its bytes read differently");
    readNumber(QString::fromUtf8(bytes));

    // The whole-number conversion: refused unless wholly a number that rounds into 16 bits
    // (halves to even, so -32768.5 is in and 32767.5 is out).
    const bool isWhole = wholeText(latin);
    const double value = readNumber(latin.trimmed());
    const auto converted = convertWholeNumber(latin);
    if (!isWhole) check(!converted, "a text that is not wholly a number was converted");
    if (converted) {
        check(*converted >= -32768 && *converted <= 32767, "a conversion outside 16 bits");
        check(std::fabs(*converted - value) <= 0.5, "a conversion that is not the rounded value");
        check(std::fabs(*converted - value) < 0.5 || *converted % 2 == 0, "a half not rounded to even");
    }
    if (isWhole && value >= -32768.5 && value < 32767.5)
        check(converted.has_value(), "a 16-bit whole number was refused");

    // A settings-file field: the first two bytes as hexadecimal.
    const QByteArray field = bytes.left(2);
    const int hex = readHexField(field);
    check(hex >= 0 && hex <= 255, "a field outside 0..255");
    check(hex == reference("&H" + field.toStdString()).value, "a field differs from the reference reading");
    check(readHexField(bytes) == hex, "bytes past the field changed it");
    return 0;
}
