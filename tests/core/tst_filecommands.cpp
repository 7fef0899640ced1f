/*
 * Drives the File menu through real menu clicks on a started main window and checks the message
 * boxes, file dialogs, files on disk and settings state that follow. Each test builds a fresh
 * TestApp, scripts the dialog answers and chosen file names in advance, then clicks an item of
 * group 1: item 1 is treated as Default, 2 as Open, 3 as Save and 4 as Exit. Answers are used in
 * the order the boxes appear. The temporary folder `files` holds old.msr and new.msr for all
 * tests, and scriptChoice resets both before each use. Data-driven slots take their rows from the
 * matching _data slot.
 */
#include "FileCommands.h"
#include "MainWindowFixture.h"
#include "SaveTargets.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <optional>

using namespace hvx;
using namespace hvx::test;

namespace {

using Answers = QList<MsgAnswer>;

// What the user answers in the save or open dialog.
enum class Choice { Cancel, Empty, NewFile, ExistingFile };

// Gives an empty array when the file cannot be opened, so a missing file and an empty one compare
// alike.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only if all of data was written; Truncate makes an existing file hold exactly data
// afterwards.
bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// One expected message box; compareMessages checks all four fields in turn.
struct Expected {
    QString text;
    MsgButtons buttons;
    MsgIcon icon;
    QString title;
};

// The question asked when leaving with an unsaved image; Yes leads to the save dialog, No leaves
// without saving, Cancel stays.
const Expected SaveQuestion{"Do you want to save your setting ? (Y/N) ", MsgButtons::YesNoCancel, MsgIcon::Information,
                            ""};
const Expected OverwriteQuestion{"", MsgButtons::YesNo, MsgIcon::None, ""}; // text holds the path
const Expected SavedOK{"O.K.", MsgButtons::OK, MsgIcon::None, "Save"};
// The two not-saved boxes differ in icon and title: the critical one follows a refused overwrite
// or a cancelled Save, the information one a cancelled dialog while closing the main window.
const Expected NotSavedCritical{"Data not saved ! ", MsgButtons::OK, MsgIcon::Critical, "Save"};
const Expected NotSavedInformation{"Data not saved ! ", MsgButtons::OK, MsgIcon::Information, ""};

// Every box shown, compared with the expected ones in order; an empty expected text matches
// the overwrite question.
void compareMessages(const QList<ShownMessage>& shown, const QList<Expected>& expected) {
    // Comparing the count first makes a missing or extra box fail before any field is looked at;
    // QCOMPARE returns from this helper only, and the failure is still recorded for the test.
    QCOMPARE(shown.size(), expected.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (expected[i].text.isEmpty()) QVERIFY(shown[i].text.endsWith("' exist. Do you want to overwrite it ? "));
        else QCOMPARE(shown[i].text, expected[i].text);
        QCOMPARE(shown[i].buttons, expected[i].buttons);
        QCOMPARE(shown[i].icon, expected[i].icon);
        QCOMPARE(shown[i].title, expected[i].title);
    }
}

// Loads Default.mag from the program folder into a fresh state; an empty image signals a failed
// load, which callers rule out with factory != SettingsImage().
SettingsImage factoryImage(TestApp& t) {
    AppState s;
    if (!LoadDefaultSettings(s, t.programFolder())) return {};
    return s.SettingCells;
}

// The save dialog proposes "M", the date as yymmdd and the first four characters of the
// seconds since midnight: 13:57:00 is 50220 seconds.
const QDateTime SaveTime(QDate(2031, 4, 9), QTime(13, 57, 0));
// Matches the proposed name only when the test clock starts at SaveTime, so every test that checks
// it sets t.clock.start first.
const QString SaveName = QStringLiteral("M3104095022");

// A modified image that differs from Default.mag in cell 5.
void modifyImage(AppState& s) {
    // Adding one modulo 256 keeps the cell a byte and always changes it: 255 becomes 0, any other
    // value v becomes v + 1.
    s.SettingCells.set(5, (s.SettingCells[5] + 1) % 256);
    // Exit and close ask the save question only for a modified image, as the unmodified rows show.
    s.SettingsModified = true;
}

} // namespace

// Both types travel through QTest data columns, which need them registered with QMetaType.
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(QList<Expected>)

class TestFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir files;
    // Both names are reused by every test; scriptChoice removes new.msr and rewrites old.msr
    // before each run.
    QString existingFile() const { return files.filePath("old.msr"); }
    QString newFile() const { return files.filePath("new.msr"); }
    // Tests check old.msr still holds these bytes to show that a refused or unrelated save left it
    // alone.
    const QByteArray oldText = QByteArray(408, '7');

    // Scripts the dialog answer for `choice`, leaving an old file in place for ExistingFile.
    void scriptChoice(TestApp& t, Choice choice) {
        // Removing new.msr first lets the `written` checks tell a fresh save from a file left by
        // an earlier row.
        QFile::remove(newFile());
        QVERIFY(writeFile(existingFile(), oldText));
        switch (choice) {
        // nullopt scripts a dialog closed without a choice, while an empty QString scripts one
        // accepted with no name; the two lead to different messages.
        case Choice::Cancel: t.dialogs.files.push_back(std::nullopt); break;
        case Choice::Empty: t.dialogs.files.push_back(QString()); break;
        case Choice::NewFile: t.dialogs.files.push_back(newFile()); break;
        case Choice::ExistingFile: t.dialogs.files.push_back(existingFile()); break;
        }
    }

private slots:
    // With nothing modified, exit ends the application at once; the QPointer turning null shows
    // the main window was deleted.
    void exitOnAnUnmodifiedImageEndsAtOnce() {
        TestApp t;
        QPointer<MDIfrmMain> main = startMainWindow(t.app());
        QVERIFY(main);
        clickMenu(t.app(), 1, 4);
        QVERIFY(t.app().ended());
        QVERIFY(main.isNull());
        QVERIFY(t.dialogs.messages.isEmpty());
        QVERIFY(t.dialogs.fileDialogs.isEmpty());
    }

    void exitOnAModifiedImage_data() {
        QTest::addColumn<Answers>("answers"); // the save question, then the overwrite question
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<bool>("written");
        // Only Cancel to the save question keeps the application running; every Yes path ends it,
        // even when nothing was saved.
        QTest::newRow("Yes, dialog cancelled") << Answers{MsgAnswer::Yes} << Choice::Cancel << true
                                               << QList<Expected>{SaveQuestion} << false;
        QTest::newRow("Yes, no name") << Answers{MsgAnswer::Yes} << Choice::Empty << true
                                      << QList<Expected>{SaveQuestion} << false;
        QTest::newRow("Yes, saved") << Answers{MsgAnswer::Yes} << Choice::NewFile << true
                                    << QList<Expected>{SaveQuestion, SavedOK} << true;
        // Refusing the overwrite shows the critical not-saved box and the application still ends.
        QTest::newRow("Yes, overwrite refused")
            << Answers{MsgAnswer::Yes, MsgAnswer::No} << Choice::ExistingFile << true
            << QList<Expected>{SaveQuestion, OverwriteQuestion, NotSavedCritical} << false;
        QTest::newRow("No") << Answers{MsgAnswer::No} << Choice::NewFile << true << QList<Expected>{SaveQuestion}
                            << false;
        QTest::newRow("Cancel") << Answers{MsgAnswer::Cancel} << Choice::NewFile << false
                                << QList<Expected>{SaveQuestion} << false;
    }
    void exitOnAModifiedImage() {
        QFETCH(Answers, answers);
        QFETCH(Choice, choice);
        QFETCH(bool, ends);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, written);
        TestApp t;
        // Fixes the clock before start-up so the save dialog proposes SaveName.
        t.clock.start = SaveTime;
        QPointer<MDIfrmMain> main = startMainWindow(t.app());
        QVERIFY(main);
        modifyImage(t.state());
        // The save question takes the first answer and the overwrite question, when shown, the
        // second.
        t.dialogs.answers.assign(answers.begin(), answers.end());
        scriptChoice(t, choice);
        clickMenu(t.app(), 1, 4);

        QCOMPARE(t.app().ended(), ends);
        QCOMPARE(main.isNull(), ends);
        compareMessages(t.dialogs.messages, messages);
        QCOMPARE(QFile::exists(newFile()), written);
        // A saved file must be exactly the text settingsFileText produces for the image in memory.
        if (written) QCOMPARE(readFile(newFile()), settingsFileText(t.state().SettingCells));
        // old.msr is checked in every row, including the refused overwrite.
        QCOMPARE(readFile(existingFile()), oldText);
        if (answers.first() == MsgAnswer::Yes) {
            // value(0) gives a default ShownFileDialog when no dialog was recorded, so a missing
            // dialog fails on the field checks rather than reading past the list.
            const ShownFileDialog& d = t.dialogs.fileDialogs.value(0);
            QVERIFY(d.save);
            QCOMPARE(d.request.filter, QStringLiteral("All Files (*.*)|*.*|HVX Scanner Data Files (*.msr)|*.msr"));
            QCOMPARE(d.request.filterIndex, 2);
            QCOMPARE(d.request.fileName, SaveName);
        }
    }

    void closingTheMainWindow_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<bool>("written");
        QTest::newRow("unmodified") << false << Answers{} << Choice::NewFile << true << QList<Expected>{} << false;
        QTest::newRow("Cancel") << true << Answers{MsgAnswer::Cancel} << Choice::NewFile << false
                                << QList<Expected>{SaveQuestion} << false;
        QTest::newRow("No") << true << Answers{MsgAnswer::No} << Choice::NewFile << true
                            << QList<Expected>{SaveQuestion} << false;
        // Unlike exit, a cancelled dialog or a refused overwrite keeps the main window open here,
        // with its own information box for the cancelled dialog; Yes with no name still closes.
        QTest::newRow("Yes, dialog cancelled") << true << Answers{MsgAnswer::Yes} << Choice::Cancel << false
                                               << QList<Expected>{SaveQuestion, NotSavedInformation} << false;
        QTest::newRow("Yes, overwrite refused")
            << true << Answers{MsgAnswer::Yes, MsgAnswer::No} << Choice::ExistingFile << false
            << QList<Expected>{SaveQuestion, OverwriteQuestion, NotSavedCritical} << false;
        QTest::newRow("Yes, no name") << true << Answers{MsgAnswer::Yes} << Choice::Empty << true
                                      << QList<Expected>{SaveQuestion} << false;
        QTest::newRow("Yes, saved") << true << Answers{MsgAnswer::Yes} << Choice::NewFile << true
                                    << QList<Expected>{SaveQuestion, SavedOK} << true;
    }
    void closingTheMainWindow() {
        QFETCH(bool, modified);
        QFETCH(Answers, answers);
        QFETCH(Choice, choice);
        QFETCH(bool, closes);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, written);
        TestApp t;
        t.clock.start = SaveTime;
        bool quit = false;
        // onEnd records that closing reached the application's end, separately from ended().
        t.app().onEnd = [&] { quit = true; };
        QPointer<MDIfrmMain> main = startMainWindow(t.app());
        QVERIFY(main);
        // A hidden window left loaded (as the report viewer after an upload) ends as well.
        auto* hidden = new TestPage(QStringLiteral("Data"), nullptr);
        // The factory hands back the one window built above, so get() loads that same object and
        // viewer tracks it.
        t.app().forms.registerForm(QStringLiteral("Data"), [hidden] { return hidden; });
        // QPointer turns null once the window is deleted, which is how the test sees that ending
        // took the hidden window along.
        QPointer<Form> viewer = t.app().forms.get(QStringLiteral("Data"));
        if (modified) modifyImage(t.state());
        t.dialogs.answers.assign(answers.begin(), answers.end());
        scriptChoice(t, choice);

        main->close();
        // The short wait lets posted events and deferred deletions run before the checks.
        QTest::qWait(20);
        compareMessages(t.dialogs.messages, messages);
        QCOMPARE(QFile::exists(newFile()), written);
        QCOMPARE(readFile(existingFile()), oldText);
        if (closes) {
            QVERIFY(quit);
            QVERIFY(main.isNull());
            QVERIFY(viewer.isNull());
            QVERIFY(t.app().ended());
        } else {
            QVERIFY(!quit);
            QVERIFY(main->isVisible());
            QVERIFY(!viewer.isNull());
            // Staying open must leave the image marked as unsaved.
            QCOMPARE(t.state().SettingsModified, true);
        }
        // The unmodified row has no answers; value(0) then gives a default answer, where first()
        // would need a non-empty list.
        if (answers.value(0) == MsgAnswer::Yes) {
            const ShownFileDialog& d = t.dialogs.fileDialogs.value(0);
            QCOMPARE(d.request.filter, QStringLiteral("All Files (*.*)|*.*|HVX Data Files (*.msr)|*.msr"));
            QCOMPARE(d.request.filterIndex, 2);
            QCOMPARE(d.request.fileName, SaveName);
        }
    }

    // Default on an unmodified image asks nothing: it loads the factory image, clears the modified
    // flag, switches Rs232Mode off and shows one box.
    void defaultOnAnUnmodifiedImage() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        const SettingsImage factory = factoryImage(t);
        // An empty factory image would mean Default.mag did not load, leaving the comparisons
        // below without meaning.
        QVERIFY(factory != SettingsImage());
        // Set beforehand so the check after the command shows that Default cleared it.
        t.state().Rs232Mode = true;
        clickMenu(t.app(), 1, 1);
        compareMessages(t.dialogs.messages,
                        {{"All Data has been changed to default value ! ", MsgButtons::OK, MsgIcon::None, "New"}});
        QCOMPARE(t.state().SettingCells, factory);
        QVERIFY(!t.state().SettingsModified);
        QVERIFY(!t.state().Rs232Mode);
        // The barcode page, never opened before, is created and turned to its first tab; the
        // background page stays in front.
        TestPage* barcode = page(t.app(), QStringLiteral("frmBarcode"));
        QVERIFY(barcode);
        QCOMPARE(barcode->loads, 1);
        QCOMPARE(barcode->tabsSelected, QList<int>{0});
        QVERIFY(!barcode->isVisible());
        QCOMPARE(main->activeChild(), t.app().forms.loaded(QStringLiteral("frmBase")));
    }

    void defaultOnAModifiedImage_data() {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::newRow("Yes") << MsgAnswer::Yes;
        QTest::newRow("No") << MsgAnswer::No;
    }
    void defaultOnAModifiedImage() {
        QFETCH(MsgAnswer, answer);
        TestApp t;
        QVERIFY(startMainWindow(t.app()));
        const SettingsImage factory = factoryImage(t);
        QVERIFY(factory != SettingsImage());
        modifyImage(t.state());
        const SettingsImage modified = t.state().SettingCells;
        // One answer suffices: the only box before the change is the replace question.
        t.dialogs.answers.push_back(answer);
        clickMenu(t.app(), 1, 1);
        const Expected question{"Current Data will be changed to factory default value. Are you sure ? ",
                                MsgButtons::YesNo, MsgIcon::Information, "New"};
        if (answer == MsgAnswer::Yes) {
            compareMessages(t.dialogs.messages, {question,
                                                 {"All Data has been changed to factory default value ! ",
                                                  MsgButtons::OK, MsgIcon::None, "New"}});
            QCOMPARE(t.state().SettingCells, factory);
        } else {
            compareMessages(t.dialogs.messages, {question});
            QCOMPARE(t.state().SettingCells, modified);
        }
        // Still modified, so leaving still asks; the barcode tab is not touched.
        QVERIFY(t.state().SettingsModified);
        // Unlike the unmodified case, the barcode page is not created.
        QVERIFY(!t.app().forms.isLoaded(QStringLiteral("frmBarcode")));
        QVERIFY(!t.app().ended());
    }

    // A Default.mag that is missing, or a FIFO that would hold the read up, fails the load.
    void defaultWithoutDefaultMag_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("fifo");
        QTest::newRow("unmodified: refused") << false << false;
        QTest::newRow("modified, Yes: the end") << true << false;
        QTest::newRow("a FIFO, unmodified: refused") << false << true;
        QTest::newRow("a FIFO, modified, Yes: the end") << true << true;
    }
    void defaultWithoutDefaultMag() {
        QFETCH(bool, modified);
        QFETCH(bool, fifo);
        TestApp t;
        QPointer<MDIfrmMain> main = startMainWindow(t.app());
        QVERIFY(main);
        const QString mag = QDir(t.programFolder()).filePath("Default.mag");
        // The removal must succeed, otherwise the missing-file case would not be what runs.
        QVERIFY(QFile::remove(mag));
        // The FIFO takes the file's name, so a read that opened it would block.
        if (fifo) QVERIFY(makeFifo(mag));
        if (modified) modifyImage(t.state());
        const SettingsImage before = t.state().SettingCells;
        {
            // The rescue object lives only for this block, so it is in place while the click runs;
            // rescued() tells whether the command waited on the FIFO.
            const std::optional<FifoRescue> rescue = fifo ? std::make_optional<FifoRescue>(mag) : std::nullopt;
            clickMenu(t.app(), 1, 1);
            QVERIFY2(!rescue || !rescue->rescued(), "File > Default waited on the FIFO");
        }
        // The path must still be a FIFO, showing the command did not replace it.
        if (fifo) QCOMPARE(describePath(mag), QStringLiteral("FIFO"));
        // A modified image first gets the replace question; the failed load then ends the
        // application and deletes the main window.
        if (modified) {
            compareMessages(t.dialogs.messages,
                            {{"Current Data will be changed to factory default value. Are you sure ? ",
                              MsgButtons::YesNo, MsgIcon::Information, "New"},
                             {"Cannot open file 'Default.mag', Program terminate ! ", MsgButtons::OK,
                              MsgIcon::Critical, ""}});
            QVERIFY(t.app().ended());
            QVERIFY(main.isNull());
        } else {
            // An unmodified image gets no question; the failure is reported, the cells stay as
            // they were and the barcode page is not created.
            compareMessages(t.dialogs.messages,
                            {{"Can't change to default value.", MsgButtons::OK, MsgIcon::Critical, ""}});
            QVERIFY(!t.app().ended());
            QCOMPARE(t.state().SettingCells, before);
            QVERIFY(!t.app().forms.isLoaded(QStringLiteral("frmBarcode")));
        }
    }

    void open_data() {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<QByteArray>("content"); // of the chosen file
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<bool>("loaded");
        const QList<Expected> notOpened{{"File not opened ! ", MsgButtons::OK, MsgIcon::Critical, "Save"}};
        // Any 408-character file loads, even one without hexadecimal digits, and the test expects
        // the resulting image to equal an empty SettingsImage.
        QTest::newRow("408 characters, none hexadecimal")
            << Choice::NewFile << QByteArray(408, 'x')
            << QList<Expected>{{"O.K.", MsgButtons::OK, MsgIcon::None, "Open"}} << true;
        // A length other than 408 gets its own box; 410 zeros is the case here.
        QTest::newRow("wrong length") << Choice::NewFile << QByteArray(410, '0')
                                      << QList<Expected>{{"Can't open file ! ", MsgButtons::OK, MsgIcon::Critical,
                                                          "Open"}}
                                      << false;
        // An empty file and a cancelled dialog both give the not-opened box, while a dialog
        // accepted with no name gives none.
        QTest::newRow("empty file") << Choice::NewFile << QByteArray() << notOpened << false;
        QTest::newRow("cancelled") << Choice::Cancel << QByteArray() << notOpened << false;
        QTest::newRow("no name") << Choice::Empty << QByteArray() << QList<Expected>{} << false;
    }
    void open() {
        QFETCH(Choice, choice);
        QFETCH(QByteArray, content);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, loaded);
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        clickMenu(t.app(), 2, 1); // the background page comes to the front again
        modifyImage(t.state());
        const SettingsImage before = t.state().SettingCells;
        scriptChoice(t, choice);
        // For NewFile the chosen file gets this row's content; other choices leave new.msr removed
        // by scriptChoice.
        if (choice == Choice::NewFile) QVERIFY(writeFile(newFile(), content));
        clickMenu(t.app(), 1, 2);

        compareMessages(t.dialogs.messages, messages);
        // Open's dialog is checked in every row, including cancelled and no name, and proposes no
        // file name.
        const ShownFileDialog& d = t.dialogs.fileDialogs.value(0);
        QVERIFY(!d.save);
        QCOMPARE(d.request.filter, QStringLiteral("All Files (*.*)|*.*|HVX Scanner Data Files (*.msr)|*.msr"));
        QCOMPARE(d.request.filterIndex, 2);
        QCOMPARE(d.request.fileName, QString());
        // A loaded file clears the modified flag; a failed open keeps both the cells and the flag.
        if (loaded) {
            QCOMPARE(t.state().SettingCells, SettingsImage());
            QVERIFY(!t.state().SettingsModified);
        } else {
            QCOMPARE(t.state().SettingCells, before);
            QVERIFY(t.state().SettingsModified);
        }
        // Whatever the outcome, the background page is the active child afterwards.
        QCOMPARE(main->activeChild(), t.app().forms.loaded(QStringLiteral("frmBase")));
    }

    // A FIFO, named or behind a link, is not opened: the command reports at once, and the
    // FIFO stays as it was.
    void openWhatIsNoRegularFile_data() {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("FIFO") << false;
        QTest::newRow("link to a FIFO") << true;
    }
    void openWhatIsNoRegularFile() {
        QFETCH(bool, throughLink);
        // A folder of its own holds the FIFO and the link, leaving `files` untouched.
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.msr");
        QVERIFY(makeFifo(fifo));
        const QString chosen = throughLink ? dir.filePath("link.msr") : fifo;
        if (throughLink) QVERIFY(QFile::link(fifo, chosen));
        TestApp t;
        QVERIFY(startMainWindow(t.app()));
        modifyImage(t.state());
        const SettingsImage before = t.state().SettingCells;
        // No answers are scripted, since opening asks no question before the file is read.
        t.dialogs.files.push_back(chosen);
        {
            const FifoRescue rescue(fifo);
            clickMenu(t.app(), 1, 2);
            QVERIFY2(!rescue.rescued(), "File > Open waited on the FIFO");
        }
        compareMessages(t.dialogs.messages, {{"File not opened ! ", MsgButtons::OK, MsgIcon::Critical, "Save"}});
        QCOMPARE(t.state().SettingCells, before);
        QVERIFY(t.state().SettingsModified);
        // The FIFO must still be a FIFO after the command, and the link a link.
        QCOMPARE(describePath(fifo), QStringLiteral("FIFO"));
        if (throughLink) QVERIFY(QFileInfo(chosen).isSymLink());
    }

    // Choosing a name that does not exist reports the not-opened box, and the test expects an
    // empty file of that name afterwards.
    void openingAMissingFileLeavesItEmpty() {
        TestApp t;
        QVERIFY(startMainWindow(t.app()));
        const QString missing = files.filePath("missing.msr");
        // Removing first makes sure the name is missing whatever earlier runs left.
        QFile::remove(missing);
        t.dialogs.files.push_back(missing);
        clickMenu(t.app(), 1, 2);
        compareMessages(t.dialogs.messages, {{"File not opened ! ", MsgButtons::OK, MsgIcon::Critical, "Save"}});
        QVERIFY(QFile::exists(missing));
        QCOMPARE(QFileInfo(missing).size(), 0);
    }

    void save_data() {
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<bool>("saved");
        // Save asks only when the chosen name exists, so the NewFile, Cancel and Empty rows script
        // no answers.
        QTest::newRow("new file") << Answers{} << Choice::NewFile << QList<Expected>{SavedOK} << true;
        QTest::newRow("overwrite accepted") << Answers{MsgAnswer::Yes} << Choice::ExistingFile
                                            << QList<Expected>{OverwriteQuestion, SavedOK} << true;
        QTest::newRow("overwrite refused") << Answers{MsgAnswer::No} << Choice::ExistingFile
                                           << QList<Expected>{OverwriteQuestion, NotSavedCritical} << false;
        QTest::newRow("cancelled") << Answers{} << Choice::Cancel << QList<Expected>{NotSavedCritical} << false;
        // A dialog accepted with no name gives no box and writes nothing.
        QTest::newRow("no name") << Answers{} << Choice::Empty << QList<Expected>{} << false;
    }
    void save() {
        QFETCH(Answers, answers);
        QFETCH(Choice, choice);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, saved);
        TestApp t;
        t.clock.start = SaveTime;
        QVERIFY(startMainWindow(t.app()));
        modifyImage(t.state());
        t.dialogs.answers.assign(answers.begin(), answers.end());
        scriptChoice(t, choice);
        clickMenu(t.app(), 1, 3);

        compareMessages(t.dialogs.messages, messages);
        // A successful save clears the modified flag; every other row leaves it set.
        QCOMPARE(t.state().SettingsModified, !saved);
        // Reads the file the row aimed at: a saved one holds the image text, a refused overwrite
        // keeps oldText, and otherwise new.msr stays absent, which readFile reports as an empty
        // array.
        const QString target = choice == Choice::ExistingFile ? existingFile() : newFile();
        QCOMPARE(readFile(target), saved ? settingsFileText(t.state().SettingCells)
                                         : (choice == Choice::ExistingFile ? oldText : QByteArray()));
        const ShownFileDialog& d = t.dialogs.fileDialogs.value(0);
        QVERIFY(d.save);
        QCOMPARE(d.request.filter, QStringLiteral("All Files (*.*)|*.*|HVX Scanner Data Files (*.msr)|*.msr"));
        QCOMPARE(d.request.filterIndex, 2);
        QCOMPARE(d.request.fileName, SaveName);
    }

    // Yes to the overwrite question does not make the save replace a file the user may not
    // write, nor a device or a FIFO that the chosen name is or leads to. A file the user may
    // write is saved over also where its folder takes no temporary file: it is written in place.
    void saveOverAnExistingTarget_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("saved");
        QTest::newRow("read-only file") << QStringLiteral("read-only") << false;
        QTest::newRow("link to a character device") << QStringLiteral("device") << false;
        QTest::newRow("FIFO") << QStringLiteral("fifo") << false;
        QTest::newRow("writable file in a read-only folder") << QStringLiteral("read-only folder") << true;
    }
    void saveOverAnExistingTarget() {
        QFETCH(QString, kind);
        QFETCH(bool, saved);
        // The read-only rows depend on file permissions being enforced; when overridesFileModes()
        // reports they are not, the slot returns through rerunWithoutFileModeOverride().
        if (kind.startsWith("read-only") && overridesFileModes()) return rerunWithoutFileModeOverride();
        QTemporaryDir dir;
        const QString target = dir.filePath("target.msr");
        // Declared at slot scope, so the folder stays as ReadOnlyFolder set it while the save
        // runs.
        std::optional<ReadOnlyFolder> readOnly;
        if (kind == "read-only") {
            QVERIFY(writeFile(target, oldText));
            QVERIFY(QFile::setPermissions(target, ReadOnlyMode));
        } else if (kind == "read-only folder") {
            QVERIFY(writeFile(target, oldText));
            // The file itself stays writable; only its folder is made read-only.
            QVERIFY(QFile::setPermissions(target, ReadWriteMode));
            readOnly.emplace(dir.path());
            QVERIFY(readOnly->applied());
        } else if (kind == "device") {
            // target becomes a link to /dev/null, so the chosen name leads to a character device.
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), target));
        } else {
            QVERIFY(makeFifo(target));
        }
        // Recorded before the save so refused rows can show the path is unchanged in kind.
        const QString before = describePath(target);
        TestApp t;
        t.clock.start = SaveTime;
        QVERIFY(startMainWindow(t.app()));
        modifyImage(t.state());
        // Every row gets the overwrite question and answers Yes, so only the target's kind decides
        // the outcome.
        t.dialogs.answers = {MsgAnswer::Yes};
        t.dialogs.files.push_back(target);
        clickMenu(t.app(), 1, 3);

        compareMessages(t.dialogs.messages, {OverwriteQuestion, saved ? SavedOK : NotSavedCritical});
        if (saved) QCOMPARE(readFile(target), settingsFileText(t.state().SettingCells));
        else QCOMPARE(describePath(target), before);
        // /dev/null itself must still be a character device, so saving through the link did not
        // replace it.
        QCOMPARE(describePath(QStringLiteral("/dev/null")).left(16), QStringLiteral("character device"));
        QCOMPARE(t.state().SettingsModified, !saved);
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        // Only target.msr may remain in the folder, so no temporary or other extra file is left
        // beside it.
        QCOMPARE(QDir(dir.path()).entryList(all), QStringList{"target.msr"});
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
