#pragma once
// What the tests of every save and read of a file share: targets to leave alone, writes that
// fail for real, and rows run without root's right to override file modes.
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace hvx::test {

// While one lives, no file of the process may grow beyond `limit` bytes: a write past it
// fails for real, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = limit;
        m_applied = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied() const { return m_applied; }

private:
    rlimit m_saved{};
    bool m_applied = false;
    void (*m_oldHandler)(int);
};

// The modes the tests give files: 0444 and 0666.
inline const QFile::Permissions ReadOnlyMode = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
inline const QFile::Permissions ReadWriteMode =
    ReadOnlyMode | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

// While one lives, the folder is of mode 0555: nobody may create or remove a file in it, unless
// the process may override file modes. Its old mode comes back at the end, so that the folder
// can be cleared away.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(path), m_mode(QFile::permissions(path)) {
        m_applied = QFile::setPermissions(path, ReadOnlyMode | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }
    ~ReadOnlyFolder() { QFile::setPermissions(m_path, m_mode); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool applied() const { return m_applied; }

private:
    QString m_path;
    QFile::Permissions m_mode;
    bool m_applied = false;
};

// True when this process may create a file in a folder whose mode forbids it (root may).
bool overridesFileModes();

// Runs the test row under way again in a child process of this test program that lacks the
// right to override file modes, and takes the child's outcome as the row's. Skips, saying why,
// where the machine does not let a process drop that right. Call it only where
// overridesFileModes() is true, then return from the test.
void rerunWithoutFileModeOverride();

// Gives the FIFO at `path` a writer once `patience` has passed, unless it is destroyed first.
// A reader blocked on the FIFO then gets a byte and the end of the stream and returns, so a test
// of a reader that must never open a FIFO ends on its own; rescued() tells whether it had to.
class FifoRescue {
public:
    explicit FifoRescue(const QString& path, std::chrono::milliseconds patience = std::chrono::seconds(5));
    ~FifoRescue();
    FifoRescue(const FifoRescue&) = delete;
    FifoRescue& operator=(const FifoRescue&) = delete;

    bool rescued() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_rescued = false;
    std::thread m_thread;
};

inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// What stands at `path`, and through a link what the link leads to; a regular file with its
// mode and bytes. Never opens anything but a regular file, so a FIFO cannot block it.
inline QString describePath(const QString& path, int depth = 0) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode)) {
        const QString target = QFile::symLinkTarget(path);
        return QStringLiteral("link to %1: %2")
            .arg(target, depth < 8 ? describePath(target, depth + 1) : QString());
    }
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("character device %1,%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("FIFO");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("folder");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("something else");
    QFile f(path);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    return QStringLiteral("file, mode %1, %2 bytes, md5 %3")
        .arg(st.st_mode & 07777, 0, 8)
        .arg(bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
}

} // namespace hvx::test
