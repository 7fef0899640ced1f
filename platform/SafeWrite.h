#pragma once
#include <QByteArray>
#include <QString>

namespace hvx {

// Writes `bytes` as the whole content of `path`, creating or replacing it. The bytes go to a
// temporary file in the same folder that takes the target's place only once it is written
// whole, so a failed write leaves an existing file as it was and no partial file behind.
// Through a link the file it leads to is replaced and the link stays. Refused: a file the user
// may not write, and a target that is no regular file (a folder, a device, a FIFO), which
// would otherwise be replaced by a regular file.
bool replaceFileContents(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace hvx
