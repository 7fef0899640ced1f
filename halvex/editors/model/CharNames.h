#pragma once
#include <QString>

namespace hvx {

// Names of a preamble or postamble character for the captions of the character buttons. The
// argument is read as a number ("&H41", "65"); a value with no name gives the empty text.

// The RS-232 presentation: ASCII abbreviations for the control codes, "SP", the printable
// characters and "DEL".
QString CharCodeName(const QString& text);

// The keyboard presentation: the low values stand for keys (function keys, "Enter", arrows,
// editing keys, "Esc", "S-Tab", "Space"), then the printable characters.
QString KeyCodeName(const QString& text);

} // namespace hvx
