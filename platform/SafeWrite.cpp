#include "SafeWrite.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace hvx {

bool isNoRegularFile(const QFileInfo& target) { return target.exists() && !target.isFile(); }

bool replaceFileContents(const QString& path, const QByteArray& bytes, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // QSaveFile would put a regular file in the place of a device or a FIFO, even behind a link.
    const QFileInfo target(path);
    if (isNoRegularFile(target)) return fail(QStringLiteral("%1 is not a regular file").arg(path));
    // It refuses an existing file the user may not write, and writes through a link to the
    // file the link leads to.
    QSaveFile file(path);
    // A folder the user may not write takes no temporary file. An existing file there that the
    // user may write is then written in place, without the replace that a failure cannot harm.
    file.setDirectWriteFallback(target.exists());
    // Unbuffered: a short write shows in write()'s result, where a buffered one would be lost
    // at commit() and the cut file taken for a whole one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
    bool ok = file.write(bytes) == bytes.size();
#ifdef Q_OS_UNIX
    ok = ok && ::fsync(file.handle()) == 0;
#endif
    // Without a commit the temporary file goes with `file`.
    if (!ok || !file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace hvx
