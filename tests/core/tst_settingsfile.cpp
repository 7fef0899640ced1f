/*
 * Checks reading and writing of the settings file: 128 cells as eight lines of sixteen two-digit
 * hex values, each line opened by '>' and each value followed by a comma, with CR LF ending every
 * line, giving 51 bytes a line and 408 in all. Loads accept only that exact length and leave the
 * image untouched when they refuse. Saves ask before overwriting an existing file and keep the old
 * file when a write fails. Other tests cover Default.mag in a folder, the default save name taken
 * from a FakeClock, and which owner holds which bits of each cell.
 */
#include "AppState.h"
#include "FakeClock.h"
#include "SaveTargets.h"
#include "ScriptedDialogs.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

using namespace hvx;
using namespace hvx::test;

namespace {

// A file that cannot be opened reads as empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// Bytes of address space the process holds now.
rlim_t addressSpaceInUse() {
    // The first field of statm is the process's size in pages, multiplied here by the page size;
    // if it cannot be read, half of RLIM_INFINITY makes the cap built from it too large to bind.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return RLIM_INFINITY / 2;
    return rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

// Fills cells 0, 1, 2 and onward in order; later cells keep whatever a fresh SettingsImage holds.
SettingsImage imageOf(std::initializer_list<int> first) {
    SettingsImage img;
    int i = 0;
    for (int v : first) img.set(i++, v);
    return img;
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void exampleFirstLine() {
        // Worked example: 241 gives F1, 26 gives 1A and 146 gives 92; sixteen values of two digits
        // and a comma make 48 bytes, and '>' plus CR LF bring the line to 51.
        const SettingsImage img = imageOf({0, 0, 241, 26, 0, 8, 0, 146, 4, 0, 1, 0, 247, 3, 0, 0});
        const QByteArray text = settingsFileText(img);
        QCOMPARE(text.size(), 408);
        QCOMPARE(text.left(51), QByteArray(">00,00,F1,1A,00,08,00,92,04,00,01,00,F7,03,00,00,\r\n"));
        QVERIFY(text.endsWith(",\r\n"));
        // 51 times 7 is the first byte of the eighth and last line.
        QCOMPARE(text.mid(51 * 7, 1), QByteArray(">"));
    }

    void distinctValuesRoundTrip() {
        SettingsImage img;
        // 37 is odd, so i*37+11 modulo 256 gives 128 different values (0 gives 11, 1 gives 48),
        // and any two cells swapped in the file would show up.
        for (int i = 0; i < 128; ++i) img.set(i, (i * 37 + 11) % 256);
        img.set(128, 99); // never stored
        img.set(129, 3);
        const QString p = path("distinct.msr");
        ScriptedDialogs dialogs;
        QVERIFY(SaveSettingsFile(img, p, dialogs));
        QVERIFY(dialogs.messages.isEmpty());
        const QByteArray saved = readFile(p);
        QCOMPARE(saved.size(), 408);

        SettingsImage back;
        QVERIFY(LoadSettingsFile(back, p));
        for (int i = 0; i < 128; ++i) QCOMPARE(back[i], img[i]);
        QCOMPARE(back[128], 0);

        // Saving what was loaded gives the same bytes.
        const QString p2 = path("distinct2.msr");
        QVERIFY(SaveSettingsFile(back, p2, dialogs));
        QCOMPARE(readFile(p2), saved);
    }

    void blankSeparatorsLoadLikeCorrectOnes() {
        SettingsImage img;
        for (int i = 0; i < 128; ++i) img.set(i, 255 - i);
        QByteArray text = settingsFileText(img);
        // Each '>', comma, CR and LF becomes a space; the length stays 408, so only the digit
        // pairs in their fixed places carry the values.
        for (int i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '>' || c == ',' || c == '\r' || c == '\n') text[i] = ' ';
        }
        const QString p = path("blanks.msr");
        writeFile(p, text);
        SettingsImage back;
        QVERIFY(LoadSettingsFile(back, p));
        for (int i = 0; i < 128; ++i) QCOMPARE(back[i], img[i]);
    }

    void wrongLengthRefusedWhole_data() {
        QTest::addColumn<int>("extra");
        QTest::newRow("extra CR LF (410)") << 2;
        QTest::newRow("one short (407)") << -1;
    }
    // Both 410 and 407 bytes are refused: the load returns false and target keeps its one set
    // cell, taking none of the 0x55 values.
    void wrongLengthRefusedWhole() {
        QFETCH(int, extra);
        SettingsImage img;
        for (int i = 0; i < 128; ++i) img.set(i, 0x55);
        QByteArray text = settingsFileText(img);
        if (extra > 0) text += "\r\n";
        else text.chop(-extra);
        const QString p = path("wrong.msr");
        writeFile(p, text);
        SettingsImage target;
        target.set(5, 7);
        const SettingsImage before = target;
        QVERIFY(!LoadSettingsFile(target, p));
        QCOMPARE(target, before);
    }

    void lowerCaseDigitsSavedUpper() {
        QByteArray text = settingsFileText(imageOf({0xAB, 0xFF, 0x0C}));
        text = text.toLower();
        const QString p = path("lower.msr");
        writeFile(p, text);
        SettingsImage img;
        QVERIFY(LoadSettingsFile(img, p));
        QCOMPARE(img[0], 0xAB);
        QCOMPARE(img[1], 0xFF);
        QCOMPARE(img[2], 0x0C);
        QVERIFY(settingsFileText(img).startsWith(">AB,FF,0C,"));
    }

    void nonHexFieldsAndBinaryJunk() {
        // The length is right but no field is hex: the load still succeeds, and every cell becomes
        // 0, cell 0's 9 included.
        QByteArray text(408, 'Z');
        const QString p = path("junk.msr");
        writeFile(p, text);
        SettingsImage img;
        img.set(0, 9);
        QVERIFY(LoadSettingsFile(img, p));
        for (int i = 0; i < 128; ++i) QCOMPARE(img[i], 0);

        // The same junk on every run, so a failure can be repeated; two fields in it are good.
        QByteArray binary(408, 0);
        QRandomGenerator rng(20261217);
        for (auto& c : binary) c = static_cast<char>(rng.bounded(256));
        binary.replace(1, 2, "A5"); // cell 0
        // Cell 127 is the sixteenth value of the eighth line: 51*7 bytes come before that line, 1
        // for its '>', then 3*15 for the fifteen values and commas before it. The lower-case 3c
        // loads as 0x3C.
        binary.replace(51 * 7 + 3 * 15 + 1, 2, "3c"); // cell 127
        writeFile(p, binary);
        QVERIFY(LoadSettingsFile(img, p)); // every value lands in 0..255 (set() would throw otherwise)
        QCOMPARE(img[0], 0xA5);
        QCOMPARE(img[127], 0x3C);
    }

    void hugeFileRefusedWithoutReadingIt() {
        // A gigabyte picked by mistake: refused like any wrong length, with far less memory
        // than the file holds.
        const QString p = path("huge.msr");
        {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.write(settingsFileText(imageOf({1}))) == SettingsFileLength);
            QVERIFY(f.resize(qint64(1) << 30)); // sparse: costs no disk
        }
        SettingsImage img;
        img.set(0, 9);
        const SettingsImage before = img;
        rlimit saved{};
        getrlimit(RLIMIT_AS, &saved);
        rlimit capped = saved;
        // The cap allows 256 MiB above what the process already holds, well under the 1 GiB file,
        // so a load that read the whole file would throw bad_alloc.
        capped.rlim_cur = addressSpaceInUse() + (rlim_t(256) << 20);
        QCOMPARE(setrlimit(RLIMIT_AS, &capped), 0);
        bool loaded = true;
        bool outOfMemory = false;
        try {
            loaded = LoadSettingsFile(img, p);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        // Restored before any check, because a failing check leaves the slot at once and would
        // otherwise keep the cap in place for later tests.
        setrlimit(RLIMIT_AS, &saved);
        QVERIFY(!outOfMemory);
        QVERIFY(!loaded);
        QCOMPARE(img, before);
    }

    void emptyFileFailsWithError() {
        const QString p = path("empty.msr");
        writeFile(p, QByteArray());
        SettingsImage img;
        // An empty file throws SettingsFileError, instead of returning false as other wrong
        // lengths do.
        QVERIFY_THROWS_EXCEPTION(SettingsFileError, LoadSettingsFile(img, p));
    }

    void missingFileLeavesEmptyFile() {
        const QString p = path("nothere.msr");
        QVERIFY(!QFile::exists(p));
        SettingsImage img;
        img.set(3, 3);
        const SettingsImage before = img;
        // A missing file throws as well; an empty file is left at the path and the image stays as
        // it was.
        QVERIFY_THROWS_EXCEPTION(SettingsFileError, LoadSettingsFile(img, p));
        QVERIFY(QFile::exists(p));
        QCOMPARE(QFileInfo(p).size(), 0);
        QCOMPARE(img, before);
    }

    // Only a regular file is read. A FIFO, named or behind a link, is not opened, so no read
    // waits for a writer; a device is not read either. What stands there stays as it was.
    void readersRefuseWhatIsNoRegularFile_data() {
        QTest::addColumn<QString>("linkTo"); // "": the FIFO itself
        QTest::newRow("FIFO") << QString();
        QTest::newRow("link to a FIFO") << QStringLiteral("pipe");
        QTest::newRow("link to a character device") << QStringLiteral("/dev/zero");
    }
    void readersRefuseWhatIsNoRegularFile() {
        QFETCH(QString, linkTo);
        QTemporaryDir folder;
        const QString pipe = folder.filePath("pipe");
        QVERIFY(makeFifo(pipe));
        const QString mag = folder.filePath("Default.mag");
        // Default.mag is either the FIFO itself or a link to the FIFO named pipe or to a character
        // device.
        if (linkTo.isEmpty()) QVERIFY(makeFifo(mag));
        else QVERIFY(QFile::link(linkTo.startsWith('/') ? linkTo : folder.filePath(linkTo), mag));
        // The FIFO a read through `mag` would wait on.
        const QString fifo = linkTo.isEmpty() ? mag : pipe;
        const QString before = describePath(mag);
        const SettingsImage kept = imageOf({0x12, 0x34, 0x56});

        SettingsImage img = kept;
        bool threw = false;
        {
            // One rescue per load; rescued() returning true means the load waited on the FIFO.
            const FifoRescue rescue(fifo);
            try {
                LoadSettingsFile(img, mag);
            } catch (const SettingsFileError&) {
                threw = true;
            }
            QVERIFY2(!rescue.rescued(), "the read waited on the FIFO");
        }
        QVERIFY(threw);
        QCOMPARE(img, kept);

        AppState state;
        state.SettingCells = kept;
        {
            const FifoRescue rescue(fifo);
            // LoadDefaultSettings also refuses the same path and keeps the state's cells and
            // Rs232Mode as they were.
            QVERIFY(!LoadDefaultSettings(state, folder.path()));
            QVERIFY2(!rescue.rescued(), "the read waited on the FIFO");
        }
        QCOMPARE(state.SettingCells, kept);
        QVERIFY(state.Rs232Mode);
        QCOMPARE(describePath(mag), before);
        QCOMPARE(describePath(pipe), QStringLiteral("FIFO"));
    }

    void loadDefaultSettings() {
        QTemporaryDir folder;
        AppState state;
        QVERIFY(state.Rs232Mode);
        // With no Default.mag, the load fails and leaves Rs232Mode true but creates an empty
        // Default.mag; the second call meets that empty file and fails too.
        QVERIFY(!LoadDefaultSettings(state, folder.path()));
        QVERIFY(state.Rs232Mode);
        QVERIFY(QFile::exists(folder.filePath("Default.mag"))); // the empty file it leaves behind
        QVERIFY(!LoadDefaultSettings(state, folder.path()));

        QVERIFY(QFile::remove(folder.filePath("Default.mag")));
        // With a real Default.mag copied in, the load succeeds and clears Rs232Mode; its first
        // sixteen cells match the values in exampleFirstLine.
        QVERIFY(QFile::copy(QStringLiteral(HVX_DEFAULT_MAG), folder.filePath("Default.mag")));
        QVERIFY(LoadDefaultSettings(state, folder.path()));
        QVERIFY(!state.Rs232Mode);
        const int expected[16] = {0x00, 0x00, 0xF1, 0x1A, 0x00, 0x08, 0x00, 0x92,
                                  0x04, 0x00, 0x01, 0x00, 0xF7, 0x03, 0x00, 0x00};
        for (int i = 0; i < 16; ++i) QCOMPARE(state.SettingCells[i], expected[i]);
        QCOMPARE(state.SettingCells[57], 0x16);
        QCOMPARE(state.SettingCells[58], 0x1E);
    }

    void overwriteRefusedLeavesOldFile() {
        const QString p = path("keep.msr");
        writeFile(p, "old contents");
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(MsgAnswer::No);
        // The answer No makes the save return false and keep the old bytes, after exactly one
        // Yes/No question with no icon and an empty title.
        QVERIFY(!SaveSettingsFile(imageOf({1}), p, dialogs));
        QCOMPARE(readFile(p), QByteArray("old contents"));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.last().text, "File '" + p + "' exist. Do you want to overwrite it ? ");
        QCOMPARE(dialogs.last().buttons, MsgButtons::YesNo);
        QCOMPARE(dialogs.last().icon, MsgIcon::None);
        QCOMPARE(dialogs.last().title, QString());
    }

    void overwriteAcceptedReplaces() {
        const QString p = path("replace.msr");
        writeFile(p, "old contents");
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(MsgAnswer::Yes);
        const SettingsImage img = imageOf({0x12, 0x34});
        QVERIFY(SaveSettingsFile(img, p, dialogs));
        QCOMPARE(readFile(p), settingsFileText(img));
    }

    void failingWriteAfterYesKeepsOldFile() {
        QTemporaryDir own;
        const QString p = own.filePath("precious.msr");
        const QByteArray old = settingsFileText(imageOf({0x77}));
        writeFile(p, old);
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(MsgAnswer::Yes);

        bool threw = false;
        {
            // Let no file grow beyond 100 bytes: the new text cannot be written.
            const FileSizeLimit limit(100);
            QVERIFY(limit.applied());
            try {
                SaveSettingsFile(imageOf({0x11}), p, dialogs);
            } catch (const SettingsFileError&) {
                threw = true;
            }
        }

        // Only the original file remains, hidden files included, so the failed write left no other
        // file behind.
        QVERIFY(threw);
        QCOMPARE(readFile(p), old);
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"precious.msr"});
    }

    void failingNewFileLeavesNothing() {
        QTemporaryDir own;
        const QString p = own.filePath("new.msr");
        ScriptedDialogs dialogs;
        bool ok = false;
        {
            const FileSizeLimit limit(100);
            QVERIFY(limit.applied());
            // Here the save returns false without throwing, creates nothing and shows no message,
            // unlike the overwrite after Yes.
            ok = SaveSettingsFile(imageOf({0x11}), p, dialogs);
        }
        QVERIFY(!ok);
        QVERIFY(!QFile::exists(p));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void defaultSaveName_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("msOfDay");
        QTest::addColumn<QString>("name");
        // Each name is M, then the last six digits of the date text, then the seconds since
        // midnight with any fraction, cut to 11 characters. For example, 45605250 ms is 45605.25
        // s, of which only 4560 fits; 500 ms gives 0.5 and 7000 ms gives 7.
        QTest::newRow("year first") << "2000/01/05" << qint64(45605250) << "M0001054560";
        QTest::newRow("month first") << "01/05/2000" << qint64(45605250) << "M0520004560";
        QTest::newRow("just after midnight") << "2000/01/05" << qint64(500) << "M0001050.5";
        QTest::newRow("whole seconds") << "2000/01/05" << qint64(7000) << "M0001057";
        QTest::newRow("decimal point kept") << "2000/01/05" << qint64(12500) << "M00010512.5";
    }
    void defaultSaveName() {
        QFETCH(QString, date);
        QFETCH(qint64, msOfDay);
        QFETCH(QString, name);
        FakeClock clock;
        clock.start = QDateTime(QDate(2000, 1, 5), QTime(0, 0));
        clock.elapsedMs = msOfDay;
        clock.dateText = date;
        QCOMPARE(DefaultSaveName(clock), name);
    }

    void ownersOfSharedCells_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("owner");
        // Cell 29 is split by mask among three owners, with 0x01 and 0x02 for GeneralParameter and
        // 0xF0 for MsiCodabar, while cell 93 has two full-byte entries, JobMode and Amble.
        QTest::newRow("machine-ID prefix") << 29 << "PrefixMachineId" << 0x01 << int(CellOwner::GeneralParameter);
        QTest::newRow("same-code delay") << 29 << "SameCodeDelay" << 0x02 << int(CellOwner::GeneralParameter);
        QTest::newRow("MSI/Plessey in 29") << 29 << "MsiOptions" << 0xF0 << int(CellOwner::MsiCodabar);
        QTest::newRow("China Postage enable") << 3 << "SymbologyEnableB" << 0x20 << int(CellOwner::TwoOfFive);
        QTest::newRow("job mode") << 93 << "JobMode" << 0xFF << int(CellOwner::JobMode);
        QTest::newRow("postamble 6") << 93 << "PostambleBytes" << 0xFF << int(CellOwner::Amble);
    }
    void ownersOfSharedCells() {
        QFETCH(int, cell);
        QFETCH(QString, field);
        QFETCH(int, mask);
        QFETCH(int, owner);
        int found = 0;
        for (const auto& o : cellOwners())
            if (o.cell == cell && field == QLatin1String(o.field) && o.mask == mask && int(o.owner) == owner) ++found;
        QCOMPARE(found, 1);
    }

    void ownerTableAndPassThrough() {
        // No pass-through cell is owned, and every cell 0..127 is either owned or passes through.
        QSet<int> owned;
        for (const auto& o : cellOwners()) owned.insert(o.cell);
        QSet<int> pass;
        for (int c : passThroughCells()) pass.insert(c);
        // owned != pass holds only when a cell is in exactly one of the two sets.
        for (int c = 0; c < 128; ++c) QVERIFY2(owned.contains(c) != pass.contains(c), qPrintable(QString::number(c)));
    }
};

// Builds main() on a core application, since no widget is made here.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
