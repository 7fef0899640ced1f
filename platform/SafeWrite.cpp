#include "SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace hvx {

bool replaceFileContents(const QString& path, const QByteArray& bytes, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // Through a link the file it points at is replaced, and the link stays.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString targetPath = canonical.isEmpty() ? path : canonical;
    const QFileInfo target(targetPath);
    if (target.isDir()) return fail(QStringLiteral("%1 is a folder").arg(path));
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) return fail(QStringLiteral("Cannot create %1: %2").arg(path, tmp.errorString()));
    bool ok = tmp.write(bytes) == bytes.size() && tmp.flush();
#ifdef Q_OS_UNIX
    ok = ok && ::fsync(tmp.handle()) == 0;
#endif
    if (!ok) return fail(QStringLiteral("Cannot write %1: %2").arg(path, tmp.errorString()));
    // The new file gets the old one's permissions, or the usual ones for a new file.
    const QFile::Permissions perms = target.exists() ? QFile(targetPath).permissions()
                                                     : (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                        QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    tmp.setPermissions(perms);
    tmp.close();
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.fileName().toStdString()),
                            std::filesystem::path(targetPath.toStdString()), ec);
    if (ec) return fail(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromStdString(ec.message())));
    tmp.setAutoRemove(false);
    return true;
}

} // namespace hvx
