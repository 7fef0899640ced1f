#include "SafeWrite.h"
#include "SaveTargets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>


using namespace hvx;
using namespace hvx::test;

namespace {
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        bool ok = false;
        {
            const FileSizeLimit limit(100);
            ok = replaceFileContents(p, QByteArray(4096, 'x'), &error);
        }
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

    // A file the user may not write is not replaced, not even through a link, though its
    // folder would let a new file take its place.
    void refusesAFileItMayNotWrite_data() {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("the file") << false;
        QTest::newRow("a link to it") << true;
    }
    void refusesAFileItMayNotWrite() {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString file = dir.filePath("locked.txt");
        QVERIFY(replaceFileContents(file, "kept"));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (overridesFileModes(file))
            QSKIP("runs with the right to override file modes (root): a 0444 file is writable");
        const QString target = throughLink ? dir.filePath("link.txt") : file;
        if (throughLink) QVERIFY(QFile::link(file, target));
        const QStringList entries = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const QString before = describePath(target);
        QString error;
        QVERIFY(!replaceFileContents(target, "new", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(describePath(target), before);
        QCOMPARE(readFile(file), QByteArray("kept"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), entries);
    }

    // A device or a FIFO, named or behind a link, is refused and stays what it was. Nothing is
    // opened on it, so a FIFO without a reader cannot hold the save up.
    void refusesWhatIsNoRegularFile_data() {
        QTest::addColumn<QString>("linkTo"); // "" : the FIFO itself
        QTest::newRow("FIFO") << QString();
        QTest::newRow("link to a FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to /dev/null") << QStringLiteral("/dev/null");
    }
    void refusesWhatIsNoRegularFile() {
        QFETCH(QString, linkTo);
        QTemporaryDir dir;
        const QString fifo = dir.filePath("fifo");
        QVERIFY(makeFifo(fifo));
        const QString target = linkTo.isEmpty() ? fifo : dir.filePath("link");
        if (!linkTo.isEmpty())
            QVERIFY(QFile::link(linkTo.startsWith('/') ? linkTo : dir.filePath(linkTo), target));
        const QString before = describePath(target);
        const QString devNull = describePath("/dev/null");
        QVERIFY(devNull.startsWith("character device"));
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        const QStringList entries = QDir(dir.path()).entryList(all);
        QString error;
        QVERIFY(!replaceFileContents(target, "new", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(describePath(target), before);
        QCOMPARE(describePath(fifo), QStringLiteral("FIFO"));
        QCOMPARE(describePath("/dev/null"), devNull);
        QCOMPARE(QDir(dir.path()).entryList(all), entries);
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
