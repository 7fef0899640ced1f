/*
 * Tests replaceFileContents, which puts new bytes into a file, by checking what it returns, the
 * error text it gives, the bytes it leaves and that the folder holds no extra entry afterwards.
 * Each test works in its own QTemporaryDir. The failures are real ones, made with the
 * SaveTargets.h helpers: FileSizeLimit, read-only modes, ReadOnlyFolder, FIFOs and links.
 * describePath records what stands at a path before and after a refused call, so the test can show
 * that the call changed nothing. Rows that need file modes enforced first check overridesFileModes
 * and run again in a child process without that right.
 */
#include "SafeWrite.h"
#include "SaveTargets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace hvx;
using namespace hvx::test;

namespace {
// Gives an empty array both for an empty file and for one that cannot be opened, so the tests also
// list the folder to show the file is still there.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSafeWrite : public QObject {
    Q_OBJECT
private slots:
    // The content shrinks in the last two writes, so any leftover bytes from "second, longer"
    // would show. The last listing includes hidden files, so it would also show a temporary file
    // left beside a.txt.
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
            // 4096 bytes are more than the 100-byte limit, so the write fails as on a full disk.
            // The limit ends with this block, so the checks below read and list files under the
            // process's normal limit.
            const FileSizeLimit limit(100);
            ok = replaceFileContents(p, QByteArray(4096, 'x'), &error);
        }
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        // The old bytes and a folder holding only keep.txt together show that the failed attempt
        // left nothing behind.
        QCOMPARE(readFile(p), QByteArray("precious"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
    }

    // Writing through a symbolic link must change the file it leads to and leave the link a link.
    // The count of 2 entries, hidden and system ones included, shows that no temporary file
    // stayed.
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
        // Root's right to override file modes would let mode 0444 be written. The row then runs
        // again in a child process without that right and takes the child's outcome, and the
        // return ends this run.
        if (overridesFileModes()) return rerunWithoutFileModeOverride();
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString file = dir.filePath("locked.txt");
        QVERIFY(replaceFileContents(file, "kept"));
        // The file may not be written, but the temporary folder still lets a new file be created
        // beside it. The refusal must therefore come from checking the file itself, not from the
        // folder.
        QVERIFY(QFile::setPermissions(file, ReadOnlyMode));
        const QString target = throughLink ? dir.filePath("link.txt") : file;
        if (throughLink) QVERIFY(QFile::link(file, target));
        // The listing and the description of the target, link included, are recorded first, so the
        // checks after the call show that neither the link nor the file behind it changed.
        const QStringList entries = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const QString before = describePath(target);
        QString error;
        QVERIFY(!replaceFileContents(target, "new", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(describePath(target), before);
        QCOMPARE(readFile(file), QByteArray("kept"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), entries);
    }

    // A folder the user may not write takes no temporary file: there a file the user may write,
    // named or behind a link, is written in place; a failed write there is reported. What the
    // folder or the file refuses stays refused.
    void inAFolderItMayNotWrite_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("written");
        QTest::newRow("a file it may write") << "file" << true;
        QTest::newRow("a link to a file it may write") << "link" << true;
        QTest::newRow("a write that fails") << "short" << false;
        QTest::newRow("a file it may not write") << "read-only" << false;
        QTest::newRow("a new file") << "new" << false;
    }
    void inAFolderItMayNotWrite() {
        if (overridesFileModes()) return rerunWithoutFileModeOverride();
        QFETCH(QString, kind);
        QFETCH(bool, written);
        QTemporaryDir dir;
        // In the "link" row the link lives in this second, writable folder, while the file it
        // leads to sits in the folder made read-only below.
        QTemporaryDir other;
        const QString file = dir.filePath("settings.msr");
        // Old and new bytes have the same size, so writing in place keeps the file's size. In the
        // "short" row the 100-byte limit is below that size, so the write fails.
        const QByteArray old(408, 'o');
        const QByteArray next(408, 'n');
        if (kind != "new") {
            QVERIFY(replaceFileContents(file, old));
            // The "read-only" row gets mode 0444 and the other rows 0666. The "new" row makes no
            // file, so the call would have to create one in the locked folder.
            QVERIFY(QFile::setPermissions(file, kind == "read-only" ? ReadOnlyMode : ReadWriteMode));
        }
        const QString target = kind == "link" ? other.filePath("link.msr") : file;
        if (kind == "link") QVERIFY(QFile::link(file, target));
        // The folder is locked only once the file and link exist. readOnly is declared after dir,
        // so it is destroyed first and restores the folder's mode before QTemporaryDir removes the
        // folder.
        const ReadOnlyFolder readOnly(dir.path());
        QVERIFY(readOnly.applied());
        // AllEntries also lists folders, so a temporary folder left by the call would show too.
        const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const QString before = describePath(file);
        const QString linkBefore = describePath(target);
        QString error;
        bool ok = false;
        {
            // The limit is an optional so that only the "short" row gets one. It ends with the
            // block, before the checks read files.
            std::optional<FileSizeLimit> limit;
            if (kind == "short") limit.emplace(100);
            ok = replaceFileContents(target, next, &error);
        }

        QCOMPARE(ok, written);
        // A successful call must leave the error empty, and a refused or failed one must fill it.
        QCOMPARE(error.isEmpty(), written);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entries);
        // The "short" row is checked only for its result and the listing, since a write in place
        // that fails may already have changed the file.
        if (written) {
            QCOMPARE(readFile(file), next);
            // Written in place: the file keeps its mode.
            QCOMPARE(describePath(file).left(15), QStringLiteral("file, mode 666,"));
            if (kind == "link") QVERIFY(QFileInfo(target).isSymLink());
        } else if (kind != "short") {
            // Refused before anything was written.
            QCOMPARE(describePath(file), before);
            QCOMPARE(describePath(target), linkBefore);
        }
    }

    // A device or a FIFO, named or behind a link, is refused and stays what it was. Nothing is
    // opened on it, so a FIFO without a reader cannot hold the save up.
    void refusesWhatIsNoRegularFile_data() {
        QTest::addColumn<QString>("linkTo"); // "" : the FIFO itself
        QTest::newRow("FIFO") << QString();
        QTest::newRow("link to a FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to /dev/null") << QStringLiteral("/dev/null");
    }
    // No rerun without root's right is needed here: a FIFO or a device is refused for what it is,
    // not for its mode.
    void refusesWhatIsNoRegularFile() {
        QFETCH(QString, linkTo);
        QTemporaryDir dir;
        const QString fifo = dir.filePath("fifo");
        QVERIFY(makeFifo(fifo));
        const QString target = linkTo.isEmpty() ? fifo : dir.filePath("link");
        if (!linkTo.isEmpty())
            QVERIFY(QFile::link(linkTo.startsWith('/') ? linkTo : dir.filePath(linkTo), target));
        const QString before = describePath(target);
        // /dev/null is described before the call, so afterwards the test can show that the device
        // was not replaced. The row expects it to be a character device.
        const QString devNull = describePath("/dev/null");
        QVERIFY(devNull.startsWith("character device"));
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        const QStringList entries = QDir(dir.path()).entryList(all);
        QString error;
        QVERIFY(!replaceFileContents(target, "new", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(describePath(target), before);
        // Whatever the target was, the FIFO itself must still be a FIFO after the call.
        QCOMPARE(describePath(fifo), QStringLiteral("FIFO"));
        QCOMPARE(describePath("/dev/null"), devNull);
        QCOMPARE(QDir(dir.path()).entryList(all), entries);
    }

    // A path under a folder that does not exist and a path naming a folder must both fail, and the
    // folder must still be a folder afterwards.
    void missingFolderAndFolderTargetFail() {
        QTemporaryDir dir;
        QVERIFY(!replaceFileContents(dir.filePath("no/such/folder/x.txt"), "x"));
        QVERIFY(!replaceFileContents(dir.path(), "x"));
        QVERIFY(QFileInfo(dir.path()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
