#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace hvx {

// Byte strings of the bridge library and the registry's ANSI calls are text in the
// Windows-1252 code page: one character per byte, and back.
QString ansiToText(QByteArrayView bytes);
// Characters the code page lacks become "?".
QByteArray textToAnsi(const QString& text);

} // namespace hvx
