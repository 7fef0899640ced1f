#pragma once
#include <QByteArray>
#include <QString>

namespace hvx {

// Writes `bytes` as the whole content of `path`, creating or replacing it. The bytes go to a
// temporary file in the same folder that takes the target's place only once it is written
// whole, so a failed write leaves an existing file as it was and no partial file behind.
// (QSaveFile is not used: it can report a short write as success.)
bool replaceFileContents(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace hvx
