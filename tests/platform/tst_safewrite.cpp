#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace hvx;

namespace {
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `f` while no file may grow beyond `limit` bytes: writes past it fail for real.
template <class F> auto withFileSizeLimit(rlim_t limit, F&& f) {
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    auto result = f();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}
} // namespace

class TestSafeWrite : public QObject {
    Q_OBJECT
private slots:
    void createsAndReplaces() {
        QTemporaryDir dir;
        const QString p = dir.filePath("a.txt");
        QVERIFY(replaceFileContents(p, "first"));
        QCOMPARE(readFile(p), QByteArray("first"));
        QVERIFY(replaceFileContents(p, "second, longer"));
        QCOMPARE(readFile(p), QByteArray("second, longer"));
        QVERIFY(replaceFileContents(p, ""));
        QCOMPARE(readFile(p), QByteArray());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
    }

    void failedWriteKeepsTheOldFileAndLeavesNothing() {
        QTemporaryDir dir;
        const QString p = dir.filePath("keep.txt");
        QVERIFY(replaceFileContents(p, "precious"));
        QString error;
        const bool ok = withFileSizeLimit(100, [&] { return replaceFileContents(p, QByteArray(4096, 'x'), &error); });
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(p), QByteArray("precious"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
    }

    void replacesThroughALink() {
        QTemporaryDir dir;
        const QString real = dir.filePath("real.txt");
        const QString link = dir.filePath("link.txt");
        QVERIFY(replaceFileContents(real, "old"));
        QVERIFY(QFile::link(real, link));
        QVERIFY(replaceFileContents(link, "new"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
    }

    void missingFolderAndFolderTargetFail() {
        QTemporaryDir dir;
        QVERIFY(!replaceFileContents(dir.filePath("no/such/folder/x.txt"), "x"));
        QVERIFY(!replaceFileContents(dir.path(), "x"));
        QVERIFY(QFileInfo(dir.path()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
