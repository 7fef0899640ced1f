#pragma once
#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace hvx {

// Writes `bytes` as the whole content of `path`, creating or replacing it. The bytes go to a
// temporary file in the same folder that takes the target's place only once it is written
// whole, so a failed write leaves an existing file as it was and no partial file behind.
// Where the folder refuses that temporary file, an existing file the user may write is written
// in place instead, and a failed write there can leave it cut. Through a link the file it leads
// to is written and the link stays. Refused: a file the user may not write, and a target that
// is no regular file (a folder, a device, a FIFO), which would otherwise be replaced by a
// regular file.
bool replaceFileContents(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// True when `target`, named directly or through a link, is something other than a regular file
// (a folder, a device, a FIFO). Such a thing is neither read nor replaced: opening a FIFO
// waits for its other end for good, and a device need never end.
bool isNoRegularFile(const QFileInfo& target);

} // namespace hvx
