#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace hvx {

// Reads a number from text the way every number typed or stored is read: blanks, tabs and
// line feeds anywhere are skipped; then an optional sign, decimal digits with an optional
// fraction, or "&H" and hexadecimal digits in either case; reading stops at the first
// character that does not belong; text with nothing readable counts as 0.
double readNumber(const QString& text);
double readNumber(const QByteArray& text);

// A two-character hexadecimal field of a settings file: the field read as "&H" + field, so
// 0 to 255. Characters past the first two are not part of the field.
int readHexField(const QByteArray& field);

// Converts a text that must be wholly a number (blanks around it allowed) to a 16-bit whole
// number, rounding halves to even. Anything else in the text, or a value outside the 16-bit
// range, gives nothing.
std::optional<int> convertWholeNumber(const QString& text);

// The value rounded to a whole number, halves to even like the old toolkit's conversions, when
// that lies in low..high; nothing otherwise. Any value is safe here, however large or infinite:
// the range is checked before anything becomes an integer.
std::optional<int> roundedWithin(double value, int low, int high);

// Value as two upper-case hexadecimal digits.
QString hex2(int value);

} // namespace hvx
