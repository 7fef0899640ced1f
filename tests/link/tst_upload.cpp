/*
 * Tests the Upload page against a scripted scanner on a fake serial line and fake clock. Rig
 * builds a logged-in program whose port factory hands out ScannerPort objects sharing one
 * FakeLine. Each write reaches Scanner::answer through the line's responder; it replies to the
 * link check and erase frames and notes when the download frame came. Each later poll through
 * bytesWaiting or readAll calls Scanner::deliver, which runs the onPoll hook, can make the port
 * fail and moves due upload pieces into the line's input. Tests then check the frames written, the
 * dialogs, the held copy RcvStr and that the page is idle again.
 */
#include "Data.h"
#include "FakeSerialPort.h"
#include "Frames.h"
#include "LinkForms.h"
#include "MDIfrmMain.h"
#include "SaveTargets.h"
#include "TestApp.h"
#include "UploadConversion.h"
#include "Twips.h"
#include "frmDownLoad.h"
#include "frmMenu.h"
#include "tst_upload_helpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace hvx;
using namespace hvx::test;

namespace {

// A scanner on the fake line whose upload arrives over (fake) time: each piece becomes
// readable a given number of milliseconds after the download frame, and the line can vanish
// at a given moment, failing every use of the port from then on.
struct Scanner {
    // Set by Rig to the program's fake clock. answer and deliver read elapsedMs from it, so a
    // Scanner used without a Rig must set it first.
    FakeClock* clock = nullptr;
    std::shared_ptr<FakeLine> line;
    // Replies to the link check and the erase frame. Tests swap these to script silence, refusals
    // or garbage.
    QByteArray linkReply = MakeAckFrame();
    QByteArray eraseReply = MakeAckFrame();
    // Must be sorted by time. deliver stops at the first piece not yet due, so a piece listed
    // after a later one waits for it.
    QList<QPair<int, QByteArray>> upload; // ms after the download frame, bytes
    // Negative means never. Otherwise every poll from this many ms after the download frame onward
    // throws, not just the first.
    int vanishAfterMs = -1;
    // Negative until the download frame is seen, which keeps deliver idle. Each open resets it to
    // -1.
    qint64 downloadAt = -1;
    qint64 lastDeliveryAt = -1;
    std::function<void(qint64 ms)> onPoll; // runs at each poll of the port after the download

    // Replies by matching the end of the pending bytes against frames built with an eight-blank
    // password, so frames under any other password get no reply. The download frame gets no direct
    // reply: it only starts the upload clock, and the data arrives through deliver.
    QByteArray answer(const QByteArray& pending) {
        const QByteArray pw = QByteArray(8, ' ');
        if (pending.endsWith(LinkCheckFrame(pw))) return linkReply;
        if (pending.endsWith(EraseFrame(pw))) return eraseReply;
        if (pending.endsWith(DownloadFrame(pw))) downloadAt = clock->elapsedMs;
        return {};
    }
    // Meaningless before the download frame: with downloadAt at -1 it returns elapsedMs + 1.
    qint64 sinceDownload() const { return clock->elapsedMs - downloadAt; }
    // Order matters. onPoll sees each poll even when the line then vanishes, and the throw comes
    // before any piece is moved, so pieces due at or after the vanishing moment never arrive. With
    // pieces every 300 ms and vanishAfterMs 1550, the pieces at 0 to 1500 arrive and a poll at
    // 1550 or later throws.
    void deliver() {
        if (downloadAt < 0) return;
        const qint64 t = sinceDownload();
        if (onPoll) onPoll(t);
        if (vanishAfterMs >= 0 && t >= vanishAfterMs)
            throw SerialError(SerialError::Kind::Io, QStringLiteral("COM1: The device disappeared"));
        while (!upload.isEmpty() && upload.first().first <= t) {
            line->input += upload.takeFirst().second;
            lastDeliveryAt = t;
        }
    }
};

// Wraps a FakeSerialPort on the shared line and forwards every call to it. Only bytesWaiting and
// readAll also call Scanner::deliver, so upload bytes appear only when the page polls the port, at
// the fake clock's time of that poll.
class ScannerPort : public SerialPort {
public:
    ScannerPort(std::shared_ptr<FakeLine> line, Scanner* scanner) : m_inner(std::move(line)), m_scanner(scanner) {}
    void setPortNumber(int n) override { m_inner.setPortNumber(n); }
    int portNumber() const override { return m_inner.portNumber(); }
    void setSettings(const QString& s) override { m_inner.setSettings(s); }
    QString settings() const override { return m_inner.settings(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    // Resetting downloadAt keeps deliver idle until the next download frame, so pieces left from
    // an earlier command are not fed into a link check or erase.
    void open() override {
        m_inner.open();
        m_scanner->downloadAt = -1; // a fresh open starts with empty input
    }
    void close() override { m_inner.close(); }
    int bytesWaiting() override {
        m_scanner->deliver();
        return m_inner.bytesWaiting();
    }
    void clearInput() override { m_inner.clearInput(); }
    void write(const QByteArray& b) override { m_inner.write(b); }
    QByteArray readAll() override {
        m_scanner->deliver();
        return m_inner.readAll();
    }

private:
    FakeSerialPort m_inner;
    Scanner* m_scanner;
};

// Every port it creates wraps the same FakeLine. Writes, input and open state are therefore shared
// by all ports the program makes, and the tests read them through line.
class ScannerPorts : public SerialPortFactory {
public:
    explicit ScannerPorts(Scanner* s) : scanner(s) {}
    std::unique_ptr<SerialPort> create() override { return std::make_unique<ScannerPort>(line, scanner); }
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
    Scanner* scanner;
};

// The upload cut into pieces that arrive `gapMs` apart, the first at once.
QList<QPair<int, QByteArray>> piecesOf(const QByteArray& stream, int pieceSize, int gapMs) {
    QList<QPair<int, QByteArray>> out;
    // For example, 20000 bytes in 1500-byte pieces 200 ms apart give 14 pieces at 0 to 2600 ms,
    // the last one 500 bytes long. An empty stream gives no pieces.
    for (int at = 0, i = 0; at < stream.size(); at += pieceSize, ++i) out.append({i * gapMs, stream.mid(at, pieceSize)});
    return out;
}

// The Upload page on a logged-in program, on the fake clock and a scripted scanner.
struct Rig {
    // Declared in this order because ports holds &scanner and TestApp takes &ports, and members
    // are built in declaration order.
    Scanner scanner;
    ScannerPorts ports{&scanner};
    TestApp t{&ports};
    QPointer<frmDownLoad> page;

    // `allLinkWindows` false: only the page itself, so a test decides which dialogs exist.
    explicit Rig(bool allLinkWindows = true) {
        t.clock.realSleepMs = 0;
        scanner.clock = &t.clock;
        scanner.line = ports.line;
        // The responder captures this, so a Rig must stay where it was built; each test here keeps
        // it as a local and never copies or moves it.
        ports.line->responder = [this](const QByteArray& pending) { return scanner.answer(pending); };
        t.state().LoggedIn = true;
        if (allLinkWindows)
            registerLinkForms(t.app().forms);
        else
            t.app().forms.registerForm(QStringLiteral("frmDownLoad"), [] { return new frmDownLoad; });
    }
    // Calls Form_Activate by hand after fetching the page, as the page's activation. Tests that
    // need the widgets drawn call show themselves.
    frmDownLoad* open() {
        page = t.app().forms.get<frmDownLoad>(QStringLiteral("frmDownLoad"));
        page->Form_Activate();
        return page;
    }
    FakeLine& line() { return *ports.line; }
    bool wrote(const QByteArray& frame) const { return ports.line->writes.contains(frame); }
    // Calls the click handler directly, so it runs whether or not the button is enabled or shown.
    // The guard check that guardAboveOneIgnoresOK exercises is the page's own.
    void pressOK() { page->cmdOK_Click(); }
    // The page is idle again: OK usable, the guard down, the status line hidden, no port held.
    void verifyIdle() {
        QVERIFY(page);
        QVERIFY(page->cmdOK->isEnabled());
        QCOMPARE(t.state().BusyGuard, 0);
        QVERIFY(page->LBD->isHidden());
        QVERIFY(!ports.line->isOpen);
    }
};

} // namespace

class TestUpload : public QObject {
    Q_OBJECT
private slots:
    // Positions are in twips and are converted with tw before comparing. shown and enabled default
    // to true, so only the exceptions name them, such as the disabled frame and check boxes and
    // the hidden status line LBD.
    void controlsStandWhereTheyBelong_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        auto row = [](const char* name, const char* caption, int left, int top, bool shown = true,
                      bool enabled = true) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << left << top << shown
                                << enabled;
        };
        row("Label1", "Upload Data From HVX", 390, 240);
        row("Frame1", "Upload Data Status", 5640, 240, true, false);
        row("Check1", "Real Time Clock", 300, 360, true, false);
        row("Check2", "Machine ID.", 300, 750, true, false);
        row("optUDR", "Upload Data from HVX in Raw Data Format", 780, 900);
        row("Label2", "Full uploading (224KB) takes about 2 minutes.\n", 1080, 1260);
        row("optDDtH", "Upload Data from HVX in Text Format", 780, 1560);
        row("Label3", "Full uploading (224KB) will take about 10 minutes if the RTC is off.\n", 1080, 1920);
        row("optCRD", "Convert Raw Data to Text File", 780, 2220, true, false);
        row("Label4", "It requires nearly the same time as that of uploading data in text format.\n", 1080, 2580);
        row("optEDiR", "Erase Data in HVX", 780, 2940);
        row("optCP", "Change Password", 780, 3350);
        row("optEDRTC", "Enable/Disable Real Time Clock", 780, 3865);
        row("optEDMID", "Enable/Disable Upload Data With Machine ID", 780, 4380);
        row("ProgressBarM", "", 540, 4980);
        row("cmdOK", "OK", 5940, 4920);
        row("LBD", "Uploading Data ...", 2310, 5460, false);
    }
    // The caption comes from the label text, button text or group box title, whichever the widget
    // is. Any other widget, such as the progress bar, compares as an empty string. Captions must
    // match exactly, trailing newlines included.
    void controlsStandWhereTheyBelong() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        Rig r;
        frmDownLoad* page = r.open();
        page->show();
        auto* w = page->findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->pos(), QPoint(tw(left), tw(top)));
        QCOMPARE(w->isVisible(), shown);
        QCOMPARE(w->isEnabled(), enabled);
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
        QCOMPARE(text, caption);
    }

    // Docked beside the menu panel, every control lies inside what holds it, has room for its
    // text and leaves the others alone (a box that reaches over another takes its clicks).
    void controlsFitTheDockedPage() {
        Rig r;
        frmDownLoad* page = r.open();
        // The main window's inner area once its caption and borders are off, less the panel.
        page->resize(tw(MDIfrmMain::OuterWidthTwips - frmMenu::InnerWidthTwips), tw(5900));
        // LBD starts hidden; showing it puts it into the fit and overlap checks.
        page->LBD->show();
        page->show();
        QList<QWidget*> holders{page, page->Frame1};
        for (QWidget* holder : holders) {
            QList<QWidget*> controls;
            for (QObject* o : holder->children())
                if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisibleTo(page)) controls << w;
            // At least two controls must be found, so a holder that lost its children cannot pass
            // the checks vacuously.
            QVERIFY(controls.size() > 1);
            for (QWidget* w : controls) {
                const QString name = w->objectName();
                QVERIFY2(holder->rect().contains(w->geometry()), qPrintable(name + " sticks out"));
                if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
                    // The width must reach the size hint and the height the font's line height.
                    // Group boxes and progress bars are not measured.
                    QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(name + " cuts its text"));
                    QVERIFY2(w->height() >= w->fontMetrics().height(), qPrintable(name + " cuts its text"));
                }
                // Each pair is checked both ways. Touching edges do not count as overlap, because
                // QRect::intersects needs a shared area.
                for (QWidget* other : controls)
                    QVERIFY2(other == w || !w->geometry().intersects(other->geometry()),
                             qPrintable(name + " overlaps " + other->objectName()));
            }
        }
        QVERIFY(page->Frame1->width() >= page->Frame1->minimumSizeHint().width());
    }

    // Another option and a guard of 5 are set before a second Form_Activate. This shows that
    // activation puts the text upload back, drops the guard to 0 and sets Check1 from the stored
    // RTC option.
    void activationPicksTextUploadAndShowsOptions() {
        Rig r;
        r.t.store.set("Halvex", "Data", "RTC", "True");
        frmDownLoad* page = r.open();
        page->show();
        page->optEDiR->setChecked(true);
        r.t.state().BusyGuard = 5;
        page->Form_Activate();
        QVERIFY(page->optDDtH->isChecked());
        QCOMPARE(r.t.state().BusyGuard, 0);
        QVERIFY(page->Check1->isChecked());
        QVERIFY(!page->Check2->isChecked());
        // The indicators only show the options.
        QTest::mouseClick(page->Check1, Qt::LeftButton);
        QTest::mouseClick(page->Check2, Qt::LeftButton);
        QVERIFY(page->Check1->isChecked());
        QVERIFY(!page->Check2->isChecked());
    }

    void persistedOptionsReadOnlyExactTrue_data() {
        QTest::addColumn<QVariant>("stored"); // invalid: no key
        QTest::addColumn<bool>("on");
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << false;
        QTest::newRow("TRUE") << QVariant(QStringLiteral("TRUE")) << false;
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("True with blank") << QVariant(QStringLiteral("True ")) << false;
        QTest::newRow("False") << QVariant(QStringLiteral("False")) << false;
        QTest::newRow("missing") << QVariant() << false;
    }
    // Each key gets its own Rig, so the other option is never stored and must come out off.
    // Starting the option opposite to the expected result means a read that leaves the state alone
    // fails. A missing key must also turn off an option that was on.
    void persistedOptionsReadOnlyExactTrue() {
        QFETCH(QVariant, stored);
        QFETCH(bool, on);
        for (const QString& key : {QStringLiteral("RTC"), QStringLiteral("MID")}) {
            Rig r;
            // The option starts opposite to what the store must give.
            r.t.state().RtcStampEnabled = r.t.state().MachineIdEnabled = !on;
            if (stored.isValid()) r.t.store.set("Halvex", "Data", key, stored.toString());
            frmDownLoad* page = r.open();
            const bool rtc = key == QLatin1String("RTC");
            QCOMPARE(r.t.state().RtcStampEnabled, rtc && on);
            QCOMPARE(r.t.state().MachineIdEnabled, !rtc && on);
            QCOMPARE(page->Check1->isChecked(), rtc && on);
            QCOMPARE(page->Check2->isChecked(), !rtc && on);
        }
    }

    // forms.get returns null because the page unloads itself when nobody is logged in. The test
    // still expects the stored MID option to be read and the guard reset to 0 before that.
    void pageWithoutLoginUnloadsItself() {
        Rig r;
        r.t.state().LoggedIn = false;
        r.t.state().BusyGuard = 3;
        r.t.store.set("Halvex", "Data", "MID", "True");
        QVERIFY(!r.t.app().forms.get(QStringLiteral("frmDownLoad")));
        QVERIFY(r.t.state().MachineIdEnabled); // the options were read first
        QCOMPARE(r.t.state().BusyGuard, 0);
    }

    void rawUploadOffersToSaveTheBytes_data() {
        QTest::addColumn<bool>("saveAnswer");
        // 0 cancelled, 1 empty name, 2 the file, 3 a folder that is missing, 4 a FIFO
        QTest::addColumn<int>("dialogResult");
        QTest::addColumn<bool>("writeFails"); // while the save runs, no file may grow past a few bytes
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("reported"); // "Data not saved ! " comes before "Upload OK "
        QTest::newRow("saved") << true << 2 << false << true << false;
        QTest::newRow("not wanted") << false << 2 << false << false << false;
        QTest::newRow("dialog cancelled") << true << 0 << false << false << false;
        QTest::newRow("empty name") << true << 1 << false << false << false;
        QTest::newRow("cannot be written") << true << 3 << false << false << true;
        QTest::newRow("write fails") << true << 2 << true << false << true;
        QTest::newRow("FIFO refused") << true << 4 << false << false << true;
    }
    void rawUploadOffersToSaveTheBytes() {
        QFETCH(bool, saveAnswer);
        QFETCH(int, dialogResult);
        QFETCH(bool, writeFails);
        QFETCH(bool, written);
        QFETCH(bool, reported);
        Rig r;
        // Several blocks, more than one piece of the held copy, and a short tail.
        const QByteArray stream = binaryStream(20000);
        r.scanner.upload = piecesOf(stream, 1500, 200);
        frmDownLoad* page = r.open();
        page->optUDR->setChecked(true);
        // An older raw.txt is written first so a failed save can be told apart from one that did
        // nothing: afterwards the file must still hold exactly this text.
        const QString path = r.t.folder.filePath(QStringLiteral("raw.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file that is replaced when the upload is saved");
        old.close();
        const QByteArray before = QByteArray("an older file that is replaced when the upload is saved");
        const QString fifo = r.t.folder.filePath(QStringLiteral("fifo"));
        QVERIFY(makeFifo(fifo));
        // One answer, for the save question; a No skips the file dialog entirely.
        r.t.dialogs.answers = {saveAnswer ? MsgAnswer::Yes : MsgAnswer::No};
        const QString choices[] = {QString(), QString(), path,
                                   r.t.folder.filePath(QStringLiteral("gone/raw.txt")), fifo};
        // Result 0 pushes std::nullopt rather than a string. The other results index choices,
        // where 1 is an empty name and 3 is a path inside a folder that was never made.
        if (dialogResult == 0)
            r.t.dialogs.files.push_back(std::nullopt);
        else
            r.t.dialogs.files.push_back(choices[dialogResult]);
        bool fullDuringQuestion = false;
        // From the question until the next box: the save runs in between.
        std::optional<FileSizeLimit> limit;
        // Called for every message box. The size limit is dropped at each box and set again only
        // at the save question when writeFails, so it covers just the save that runs between the
        // question and the next box. The bar is sampled at the question to show that reception
        // finished before it.
        r.t.dialogs.onMessage = [&](const ShownMessage& m) {
            limit.reset();
            if (m.text == SaveQuestion) fullDuringQuestion = page->ProgressBarM->value() == page->ProgressBarM->maximum();
            if (m.text == SaveQuestion && writeFails) limit.emplace(100);
        };

        r.pressOK();
        limit.reset();

        // A raw upload writes only the link check and the download frame, both with the
        // eight-blank password.
        QCOMPARE(r.line().writes, QList<QByteArray>({LinkCheckFrame(Blank8), DownloadFrame(Blank8)}));
        // A failed save adds the critical Save box between the question and Upload OK; every other
        // case goes straight on.
        QCOMPARE(r.t.dialogs.texts(), reported ? QStringList({SaveQuestion, NotSaved, UploadOk})
                                               : QStringList({SaveQuestion, UploadOk}));
        QCOMPARE(r.t.dialogs.messages[0].buttons, MsgButtons::YesNo);
        QCOMPARE(r.t.dialogs.messages[0].icon, MsgIcon::Information);
        QCOMPARE(r.t.dialogs.messages[0].title, QString());
        if (reported) {
            QCOMPARE(r.t.dialogs.messages[1].buttons, MsgButtons::OK);
            QCOMPARE(r.t.dialogs.messages[1].icon, MsgIcon::Critical);
            QCOMPARE(r.t.dialogs.messages[1].title, QStringLiteral("Save"));
        }
        QCOMPARE(r.t.dialogs.last().icon, MsgIcon::None);
        QCOMPARE(r.t.dialogs.last().title, QString());
        QVERIFY(fullDuringQuestion);
        QCOMPARE(page->RcvStr, stream);
        if (saveAnswer) {
            QCOMPARE(r.t.dialogs.fileDialogs.size(), 1);
            const ShownFileDialog& d = r.t.dialogs.fileDialogs[0];
            QVERIFY(d.save);
            QCOMPARE(d.request.filter, QStringLiteral("All Files(*.*)|*.*|Text(*.txt)|*.txt"));
            QCOMPARE(d.request.filterIndex, 2);
            QVERIFY(!d.request.setName);
        } else {
            QVERIFY(r.t.dialogs.fileDialogs.isEmpty());
        }
        // The FIFO must still be a FIFO, so a refused save left it in place rather than replacing
        // it with a file.
        QCOMPARE(describePath(fifo), QStringLiteral("FIFO"));
        // Nothing is left of a failed save.
        const QStringList files =
            QDir(r.t.folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // QStringList::filter matches substrings. Any leftover name containing raw.txt, such as a
        // temporary copy, makes the list longer than one and fails.
        QCOMPARE(files.filter(QStringLiteral("raw.txt")), QStringList{"raw.txt"});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A written file holds the whole stream plus a CRLF; every other case keeps the older text
        // byte for byte.
        QCOMPARE(f.readAll(), written ? stream + "\r\n" : before);
        QVERIFY(page->optCRD->isEnabled());
        // The bar stays full after a raw upload.
        QCOMPARE(page->ProgressBarM->value(), page->ProgressBarM->maximum());
        QVERIFY(page->cmdOK->isEnabled());
        QCOMPARE(r.t.state().BusyGuard, 0);
        QVERIFY(page->LBD->isHidden());
        QVERIFY(!r.line().isOpen);
    }

    // The upload ends after 3.5 s without a block of more than 1024 bytes; what comes later is
    // no part of it, and a short upload is read whole once the silence has passed.
    void receptionEndsAfterSilence_data() {
        QTest::addColumn<QList<int>>("arrivals"); // ms after the download frame
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("taken");           // pieces that belong to the upload
        QTest::addColumn<int>("endsAfterMs");
        // steady: 1100-byte pieces every 500 ms are each a block, so the silence runs from the
        // last one at 1500 and ends at 5000.
        QTest::newRow("steady") << QList<int>{0, 500, 1000, 1500} << QList<int>{1100, 1100, 1100, 1100} << 4
                                << 1500 + 3500;
        QTest::newRow("gap under the limit") << QList<int>{0, 3400, 6800} << QList<int>{1100, 1100, 1100} << 3
                                             << 6800 + 3500;
        // late piece left out: the silence after the block at 1000 ends at 4500, before the piece
        // at 4600.
        QTest::newRow("late piece left out") << QList<int>{0, 1000, 4600} << QList<int>{1100, 1100, 1100} << 2
                                             << 1000 + 3500;
        // small pieces: the test expects the end 3.5 s after the piece at 2000, by which time 1200
        // bytes have come. The piece at 4000 arrives inside that silence and is taken, while the
        // one at 6000 is left out.
        QTest::newRow("small pieces wait for a block") << QList<int>{0, 2000, 4000, 6000}
                                                       << QList<int>{600, 600, 600, 600} << 3 << 2000 + 3500;
        // one short piece: exactly 1024 bytes is not more than 1024, so the end comes 3.5 s after
        // the download frame, and the piece is still read whole.
        QTest::newRow("one short piece") << QList<int>{0} << QList<int>{1024} << 1 << 3500;
        // The limit runs from the download frame until the first block has been read.
        QTest::newRow("first block late") << QList<int>{3400, 3700} << QList<int>{500, 1100} << 1 << 3500;
    }
    void receptionEndsAfterSilence() {
        QFETCH(QList<int>, arrivals);
        QFETCH(QList<int>, sizes);
        QFETCH(int, taken);
        QFETCH(int, endsAfterMs);
        Rig r;
        QByteArray expected;
        for (int i = 0; i < arrivals.size(); ++i) {
            // Piece i is binaryStream(sizes[i] + i) without its first i bytes. It is exactly
            // sizes[i] long but starts at a different point than the other pieces.
            const QByteArray piece = binaryStream(sizes[i] + i).mid(i);
            r.scanner.upload.append({arrivals[i], piece});
            if (i < taken) expected += piece;
        }
        frmDownLoad* page = r.open();
        page->optUDR->setChecked(true);
        r.t.dialogs.answers = {MsgAnswer::No};
        qint64 endedAt = -1;
        r.t.dialogs.onMessage = [&](const ShownMessage& m) {
            if (m.text == SaveQuestion) endedAt = r.scanner.sinceDownload();
        };
        r.pressOK();
        QCOMPARE(page->RcvStr, expected);
        // endedAt is read at the save question, and up to 100 ms after the expected moment is
        // allowed.
        QVERIFY2(endedAt >= endsAfterMs && endedAt <= endsAfterMs + 100, qPrintable(QString::number(endedAt)));
        r.verifyIdle();
    }

    void rawUploadsInARow() {
        Rig r;
        frmDownLoad* page = r.open();
        page->optUDR->setChecked(true);
        for (int i = 0; i < 3; ++i) {
            // Lengths 3000, 3001 and 3002 differ, so a held copy or input left over from the round
            // before would not match.
            const QByteArray stream = binaryStream(3000 + i);
            r.scanner.upload = piecesOf(stream, 1500, 100);
            r.t.dialogs.answers = {MsgAnswer::No};
            // Messages are cleared each round so texts() shows only this round's boxes.
            r.t.dialogs.messages.clear();
            r.pressOK();
            QCOMPARE(r.t.dialogs.texts(), QStringList({SaveQuestion, UploadOk}));
            QCOMPARE(page->RcvStr, stream);
            r.verifyIdle();
        }
    }

    void linkCheckWithoutAnswerSendsNoDownload_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("passes");
        // The test expects any two bytes to pass, even "zz" or the refusal frame. Silence or a
        // single byte must stop before the download frame, with the bar left at 0.
        QTest::newRow("silent") << QByteArray() << false;
        QTest::newRow("one byte") << QByteArray("\x06") << false;
        QTest::newRow("two bytes of anything") << QByteArray("zz") << true;
        QTest::newRow("refusal") << MakeNakFrame() << true;
    }
    void linkCheckWithoutAnswerSendsNoDownload() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, passes);
        Rig r;
        r.scanner.linkReply = reply;
        r.scanner.upload = {qMakePair(0, binaryStream(2000))};
        frmDownLoad* page = r.open();
        page->optUDR->setChecked(true);
        r.t.dialogs.answers = {MsgAnswer::No};
        r.pressOK();
        QCOMPARE(r.wrote(DownloadFrame(Blank8)), passes);
        if (passes) {
            QCOMPARE(r.t.dialogs.texts(), QStringList({SaveQuestion, UploadOk}));
        } else {
            QCOMPARE(r.line().writes, QList<QByteArray>{LinkCheckFrame(Blank8)});
            QCOMPARE(r.t.dialogs.texts(), QStringList{LinkFailed});
            QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
            QCOMPARE(r.t.dialogs.last().title, QStringLiteral("Upload Data From HVX"));
            QCOMPARE(page->ProgressBarM->value(), 0);
        }
        r.verifyIdle();
    }

    // The second row starts two seconds before midnight, so the 5 s wait crosses into the next day
    // on the fake clock's wall time.
    void silenceAfterDownloadFrame_data() {
        QTest::addColumn<QTime>("startsAt");
        QTest::newRow("morning") << QTime(10, 0, 0);
        QTest::newRow("across midnight") << QTime(23, 59, 58);
    }
    // No upload is scripted, so nothing follows the download frame, and the no-upload box must
    // come just over 5 s after it. A second press, with the scanner answering after 100 ms, shows
    // the page recovers from the silence.
    void silenceAfterDownloadFrame() {
        QFETCH(QTime, startsAt);
        Rig r;
        r.t.clock.start = QDateTime(QDate(2026, 12, 17), startsAt);
        frmDownLoad* page = r.open();
        page->optUDR->setChecked(true);
        qint64 shownAt = -1;
        // Records the time since the download frame at whichever box is shown, here the only one.
        r.t.dialogs.onMessage = [&](const ShownMessage&) { shownAt = r.scanner.sinceDownload(); };
        r.pressOK();
        QCOMPARE(r.t.dialogs.texts(), QStringList{NoUpload});
        QCOMPARE(r.t.dialogs.last().title, QStringLiteral("Upload Data From HVX"));
        QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
        QVERIFY2(shownAt > 5000 && shownAt <= 5100, qPrintable(QString::number(shownAt)));
        r.verifyIdle();

        // The scanner answers the next time.
        const QByteArray stream = binaryStream(2500);
        r.scanner.upload = {qMakePair(100, stream)};
        r.t.dialogs.messages.clear();
        r.t.dialogs.onMessage = nullptr;
        r.t.dialogs.answers = {MsgAnswer::No};
        r.pressOK();
        QCOMPARE(r.t.dialogs.texts(), QStringList({SaveQuestion, UploadOk}));
        QCOMPARE(page->RcvStr, stream);
        r.verifyIdle();
    }

    // A line that fails in the middle of an upload leaves everything that was read in the held
    // copy, shows the failure and leaves the page ready for the next command.
    void lineVanishesMidUpload() {
        Rig r;
        frmDownLoad* page = r.open();
        // An older held copy is set so the test shows the upload replaces it even when it fails
        // partway.
        page->RcvStr = "an older upload";
        const QByteArray stream = binaryStream(11000);
        r.scanner.upload = piecesOf(stream, 1100, 300); // one piece every 0.3 s
        r.scanner.vanishAfterMs = 1550;                 // after six pieces
        page->optUDR->setChecked(true);
        r.pressOK();
        // The SerialError's own text is what the box shows.
        QCOMPARE(r.t.dialogs.texts(), QStringList{QStringLiteral("COM1: The device disappeared")});
        QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
        QCOMPARE(r.t.dialogs.last().title, QString());
        // Only the six pieces delivered before the vanishing remain: 6 * 1100 = 6600 bytes.
        QCOMPARE(page->RcvStr, stream.left(6 * 1100));
        // After the failed upload the conversion stays unavailable and the bar returns to 0,
        // though the partial copy is kept.
        QVERIFY(!page->optCRD->isEnabled());
        QCOMPARE(page->ProgressBarM->value(), 0);
        r.verifyIdle();

        // Back again.
        r.scanner.vanishAfterMs = -1;
        // With vanishAfterMs back at -1 and a new piece due at 0 ms, the next raw upload must
        // succeed on the same Rig, which needs the port to have been released.
        r.scanner.upload = {qMakePair(0, binaryStream(1500))};
        r.t.dialogs.messages.clear();
        r.t.dialogs.answers = {MsgAnswer::No};
        r.pressOK();
        QCOMPARE(r.t.dialogs.texts(), QStringList({SaveQuestion, UploadOk}));
        QCOMPARE(page->RcvStr, binaryStream(1500));
    }

    void portFailuresShowTheirDescription_data() {
        QTest::addColumn<int>("failure"); // 0 open fails, 1 write fails, 2 port number rejected
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("description");
        // Every failure is tried under the text upload, erase, password and clock options: three
        // failures each, twelve rows.
        for (const char* opt : {"optDDtH", "optEDiR", "optCP", "optEDRTC"}) {
            QTest::addRow("open fails, %s", opt) << 0 << opt << "fake open failure";
            QTest::addRow("write fails, %s", opt) << 1 << opt << "fake write failure";
            QTest::addRow("bad port number, %s", opt) << 2 << opt << "Invalid port number 0";
        }
    }
    void portFailuresShowTheirDescription() {
        QFETCH(int, failure);
        QFETCH(QString, option);
        QFETCH(QString, description);
        Rig r;
        frmDownLoad* page = r.open();
        page->RcvStr = "kept";
        r.t.state().RtcStampEnabled = true; // changed meanwhile: the end shows it again
        // The three failures are NotFound on open, a failure on the very first write, and port 0.
        // Whichever occurs, the box shows its description.
        if (failure == 0) r.line().openFails = SerialError::Kind::NotFound;
        if (failure == 1) r.line().failWritesAfter = 0;
        if (failure == 2) r.t.state().CommPortNumber = 0;
        page->findChild<QRadioButton*>(option)->setChecked(true);
        r.t.dialogs.answers = {MsgAnswer::Yes}; // the erase question
        r.pressOK();
        QCOMPARE(r.t.dialogs.last().text, description);
        QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
        QCOMPARE(r.t.dialogs.last().title, QString());
        // The held copy stays, and Check1 follows RtcStampEnabled as set after activation. Neither
        // a download nor an erase frame may have gone out.
        QCOMPARE(page->RcvStr, QByteArray("kept"));
        QVERIFY(page->Check1->isChecked());
        QVERIFY(!r.wrote(DownloadFrame(Blank8)) && !r.wrote(EraseFrame(Blank8)));
        r.verifyIdle();
    }

    // A guard of 2 makes OK do nothing at all: no write, OK still enabled and the guard untouched.
    // At 1 the upload goes ahead, so only values above one block it.
    void guardAboveOneIgnoresOK() {
        Rig r;
        frmDownLoad* page = r.open();
        r.t.state().BusyGuard = 2;
        r.pressOK();
        QVERIFY(r.line().writes.isEmpty());
        QVERIFY(page->cmdOK->isEnabled());
        QCOMPARE(r.t.state().BusyGuard, 2);
        r.t.state().BusyGuard = 1;
        r.t.dialogs.answers = {MsgAnswer::No};
        page->optUDR->setChecked(true);
        r.scanner.upload = {qMakePair(0, binaryStream(10))};
        r.pressOK();
        QVERIFY(r.wrote(DownloadFrame(Blank8)));
    }

    // While the upload runs OK is disabled, the guard is up, the status line shows the upload
    // and the bar moves one step per block.
    void pageShowsTheUploadWhileItRuns() {
        Rig r;
        frmDownLoad* page = r.open();
        page->optUDR->setChecked(true);
        r.scanner.upload = piecesOf(binaryStream(5500), 1100, 200); // five blocks
        int polls = 0, enabledPolls = 0, lowGuard = 0, statusShown = 0, topProgress = 0;
        // Samples the page at each poll of the port during reception. The counts of polls with OK
        // enabled or the guard below 1 must stay 0, and the largest bar value must be 5, one step
        // per 1100-byte block.
        r.scanner.onPoll = [&](qint64) {
            ++polls;
            enabledPolls += page->cmdOK->isEnabled();
            lowGuard += r.t.state().BusyGuard < 1;
            statusShown += page->LBD->isVisible() && page->LBD->text() == QLatin1String("Uploading Raw Data...");
            topProgress = std::max(topProgress, page->ProgressBarM->value());
        };
        r.t.dialogs.answers = {MsgAnswer::No};
        page->show();
        r.pressOK();
        QVERIFY(polls > 0);
        QCOMPARE(enabledPolls, 0);
        QCOMPARE(lowGuard, 0);
        QVERIFY(statusShown > 0);
        QCOMPARE(topProgress, 5);
        r.verifyIdle();
    }

    // Only an exact acknowledge gives the Erased box. A refusal, an acknowledge with an extra byte
    // or three bytes of garbage give no box after the question, while silence, a single byte or a
    // failed link check give LinkFailed.
    void erase_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QByteArray>("linkReply");
        QTest::addColumn<QByteArray>("eraseReply");
        QTest::addColumn<QString>("message"); // after the question; empty: none
        QTest::newRow("acknowledged") << true << MakeAckFrame() << MakeAckFrame() << Erased;
        QTest::newRow("refused") << true << MakeAckFrame() << MakeNakFrame() << QString();
        QTest::newRow("acknowledge and more") << true << MakeAckFrame() << MakeAckFrame() + 'x' << QString();
        QTest::newRow("garbage") << true << MakeAckFrame() << QByteArray("\x01\x02\x03") << QString();
        QTest::newRow("no answer") << true << MakeAckFrame() << QByteArray() << LinkFailed;
        QTest::newRow("one byte") << true << MakeAckFrame() << QByteArray("\x06") << LinkFailed;
        QTest::newRow("no link") << true << QByteArray() << MakeAckFrame() << LinkFailed;
        QTest::newRow("not confirmed") << false << MakeAckFrame() << MakeAckFrame() << QString();
    }
    // The question's title and the result's title differ in the case of "in", and both are
    // compared exactly.
    void erase() {
        QFETCH(bool, confirmed);
        QFETCH(QByteArray, linkReply);
        QFETCH(QByteArray, eraseReply);
        QFETCH(QString, message);
        Rig r;
        r.scanner.linkReply = linkReply;
        r.scanner.eraseReply = eraseReply;
        frmDownLoad* page = r.open();
        page->optEDiR->setChecked(true);
        r.t.dialogs.answers = {confirmed ? MsgAnswer::Yes : MsgAnswer::No};
        r.pressOK();

        const ShownMessage& q = r.t.dialogs.messages.first();
        QCOMPARE(q.text, EraseQuestion);
        QCOMPARE(q.buttons, MsgButtons::YesNo);
        QCOMPARE(q.icon, MsgIcon::Information);
        QCOMPARE(q.title, QStringLiteral("Erase Data In HVX"));
        QStringList expected{EraseQuestion};
        if (!message.isEmpty()) expected << message;
        QCOMPARE(r.t.dialogs.texts(), expected);
        if (!message.isEmpty()) {
            QCOMPARE(r.t.dialogs.last().title, QStringLiteral("Erase Data in HVX"));
            QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
        }
        // The erase frame goes out only when the question was confirmed and the link check got a
        // reply.
        const bool linked = confirmed && !linkReply.isEmpty();
        QCOMPARE(r.wrote(LinkCheckFrame(Blank8)), confirmed);
        QCOMPARE(r.wrote(EraseFrame(Blank8)), linked);
        if (linked) {
            // The reply is collected for ten seconds whatever the scanner does.
            QVERIFY(r.t.clock.elapsedMs >= 10000);
            // The link check and the erase run on a single open of the port.
            QCOMPARE(r.line().opens, 1);
        }
        QCOMPARE(page->ProgressBarM->value(), 0);
        r.verifyIdle();
    }

    // The password and clock options run a link check before opening their dialog. The machine ID
    // option opens its dialog with no check, so it never fails here. The password failure text has
    // its own spacing and line breaks, unlike LinkFailed.
    void doorsRunTheirLinkCheckFirst_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("linkChecked");
        QTest::addColumn<QString>("failText");
        QTest::addColumn<QString>("failTitle");
        QTest::newRow("password") << "optCP" << "frmChangePwd" << true
                                  << " Communications failed to establish. \r\nCheck physical connections and\r\n"
                                     "make sure reader is powered up."
                                  << "Change Password";
        QTest::newRow("clock") << "optEDRTC" << "frmEnaDisRTC" << true << LinkFailed
                               << "Enable/Disable Real Time Clock";
        QTest::newRow("machine ID") << "optEDMID" << "frmEnaDisMID" << false << QString() << QString();
    }
    void doorsRunTheirLinkCheckFirst() {
        QFETCH(QString, option);
        QFETCH(QString, dialog);
        QFETCH(bool, linkChecked);
        QFETCH(QString, failText);
        QFETCH(QString, failTitle);
        // Each combination of answering and registered gets a fresh Rig, four per row.
        for (const bool answers : {true, false}) {
            for (const bool registered : {true, false}) {
                // Only the page is registered, so each dialog exists only when this test registers
                // it below.
                Rig r(false);
                r.scanner.linkReply = answers ? MakeAckFrame() : QByteArray();
                int shown = 0;
                qsizetype writesWhenShown = -1;
                bool portFreeWhenShown = false;
                int guardWhenShown = -1;
                if (registered)
                    r.t.app().forms.registerForm(dialog, [&] {
                        // At its first turn of the event loop, the registered form records how
                        // many frames were written, whether the port was free and the guard value,
                        // then sets both options and closes.
                        auto* d = new Form(dialog);
                        QTimer::singleShot(0, d, [&, d] {
                            ++shown;
                            writesWhenShown = r.line().writes.size();
                            portFreeWhenShown = !r.line().isOpen;
                            guardWhenShown = r.t.state().BusyGuard;
                            // What the three dialogs change; the page shows it when they close.
                            r.t.state().RtcStampEnabled = true;
                            r.t.state().MachineIdEnabled = true;
                            d->close();
                        });
                        return d;
                    });
                frmDownLoad* page = r.open();
                page->findChild<QRadioButton*>(option)->setChecked(true);
                r.pressOK();
                // The dialog opens when the link answers or no link check is made. With the form
                // unregistered nothing opens, and if the link check passed, no box is shown
                // either.
                const bool opens = answers || !linkChecked;
                // The password and clock options write exactly the link check; the machine ID
                // option writes nothing.
                QCOMPARE(r.line().writes.size(), linkChecked ? 1 : 0);
                QCOMPARE(shown, registered && opens ? 1 : 0);
                if (shown) {
                    // When the dialog shows, no further frame has been written, the port is closed
                    // and the guard stands at 1. After it closes, both check boxes show the
                    // options it set.
                    QCOMPARE(writesWhenShown, r.line().writes.size());
                    QVERIFY(portFreeWhenShown);
                    QCOMPARE(guardWhenShown, 1);
                    QVERIFY(page->Check1->isChecked());
                    QVERIFY(page->Check2->isChecked());
                }
                if (opens) {
                    QVERIFY(r.t.dialogs.messages.isEmpty());
                } else {
                    QCOMPARE(r.t.dialogs.texts(), QStringList{failText});
                    QCOMPARE(r.t.dialogs.last().title, failTitle);
                    QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
                }
                r.verifyIdle();
            }
        }
    }

    // recordStream(1500) spans several 1500-byte pieces. The last row feeds bytes that are not a
    // record stream, and the test still expects the conversion to succeed.
    void textUploadShowsTheConversion_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("rtc");
        QTest::addColumn<bool>("mid");
        const QByteArray many = recordStream(1500); // several blocks and conversion chunks
        QTest::newRow("plain") << many << false << false;
        QTest::newRow("stamps") << many << true << false;
        QTest::newRow("machine ID") << many << false << true;
        QTest::newRow("both") << many << true << true;
        QTest::newRow("garbage instead of a stream") << binaryStream(3000).mid(1) << true << true;
    }
    void textUploadShowsTheConversion() {
        QFETCH(QByteArray, stream);
        QFETCH(bool, rtc);
        QFETCH(bool, mid);
        Rig r;
        r.t.store.set("Halvex", "Data", "RTC", rtc ? "True" : "False");
        r.t.store.set("Halvex", "Data", "MID", mid ? "True" : "False");
        r.scanner.upload = piecesOf(stream, 1500, 200);
        frmDownLoad* page = r.open();
        ViewerWatch viewer;
        r.pressOK(); // the text upload is what the page starts with

        // The expected report comes from ConvertRawToText with the two options and the fake
        // clock's current year. The viewer must show exactly that report, once.
        const ConversionResult expected =
            ConvertRawToText(stream, {rtc, mid, r.t.clock.now().date().year()});
        QVERIFY(expected.ok);
        QCOMPARE(viewer.texts, QStringList{expected.report});
        QCOMPARE(r.t.state().MachineId, expected.MachineId);
        QCOMPARE(page->RcvStr, stream);
        QVERIFY(r.t.dialogs.messages.isEmpty());
        // After a text upload, the conversion of the held copy stays disabled and the bar is back
        // at 0, while RcvStr still holds the raw stream.
        QVERIFY(!page->optCRD->isEnabled());
        QCOMPARE(page->ProgressBarM->value(), 0);
        r.verifyIdle();
    }

    // A raw upload can be converted later, as often as wanted, without the scanner.
    void heldCopyConvertedLater() {
        Rig r;
        r.t.store.set("Halvex", "Data", "RTC", "True");
        const QByteArray stream = recordStream(1200);
        r.scanner.upload = piecesOf(stream, 1500, 100);
        frmDownLoad* page = r.open();
        QVERIFY(!page->optCRD->isEnabled());
        page->optUDR->setChecked(true);
        r.t.dialogs.answers = {MsgAnswer::No};
        r.pressOK();
        QVERIFY(page->optCRD->isEnabled());

        ViewerWatch viewer;
        // The write count is taken before the conversions, so the check below proves neither one
        // touched the line.
        const qsizetype writes = r.line().writes.size();
        page->optCRD->setChecked(true);
        r.pressOK();
        r.pressOK();
        QCOMPARE(r.line().writes.size(), writes);
        // The report uses RTC on and MID off, the options stored for this Rig.
        const QString report = ConvertRawToText(stream, {true, false, r.t.clock.now().date().year()}).report;
        QCOMPARE(viewer.texts, QStringList({report, report}));
        r.verifyIdle();

        // A later text upload leaves the conversion open.
        r.scanner.upload = piecesOf(recordStream(3), 1500, 100);
        page->optDDtH->setChecked(true);
        r.pressOK();
        // The text upload adds a third report to the viewer, and optCRD, already enabled, stays
        // so.
        QCOMPARE(viewer.texts.size(), 3);
        QVERIFY(page->optCRD->isEnabled());
    }

    // The conversion shows its own status line and raises the guard once per record; the
    // viewer opens with the guard at one more than the records read (void ones included).
    void conversionShowsItsProgress_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("guardAtViewer");
        QTest::addColumn<bool>("okAtViewer"); // a copy under 17 characters frees OK early
        QTest::newRow("header only") << recordStream(0) << 1 << true;
        QTest::newRow("one record") << recordStream(1) << 2 << false;
        QTest::newRow("six records, one void") << recordStream(6) << 7 << false;
    }
    void conversionShowsItsProgress() {
        QFETCH(QByteArray, stream);
        QFETCH(int, guardAtViewer);
        QFETCH(bool, okAtViewer);
        Rig r;
        frmDownLoad* page = r.open();
        page->show();
        page->RcvStr = stream;
        page->optCRD->setEnabled(true);
        page->optCRD->setChecked(true);
        int guardSeen = -1;
        // okSeen starts opposite to the expected value, so if the viewer is never caught the
        // comparison fails.
        bool okSeen = !okAtViewer;
        QStringList statusTexts;
        QList<QColor> statusColours;
        // A zero-interval timer fires at each turn of the event loop during the conversion and
        // samples the status line. Once the Data viewer is loaded, visible and modal, it records
        // the guard and OK state and closes the viewer through its exit menu, so pressOK can
        // return.
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            if (page->LBD->isVisible()) {
                statusTexts << page->LBD->text();
                statusColours << page->LBD->palette().color(QPalette::WindowText);
            }
            auto* v = qobject_cast<Data*>(r.t.app().forms.loaded(QStringLiteral("Data")));
            if (!v || !v->isVisible() || !v->isModal()) return;
            guardSeen = r.t.state().BusyGuard;
            okSeen = page->cmdOK->isEnabled();
            v->mnuExit_Click();
        });
        watch.start();
        r.pressOK();
        QCOMPARE(guardSeen, guardAtViewer);
        QCOMPARE(okSeen, okAtViewer);
        // Only copies of at least 17 bytes must show the Converting Data... line first, in colour
        // (0, 128, 0).
        if (stream.size() >= 17) {
            QVERIFY(!statusTexts.isEmpty());
            QCOMPARE(statusTexts.first(), QStringLiteral("Converting Data..."));
            QCOMPARE(statusColours.first(), QColor(0, 0x80, 0));
        }
        r.verifyIdle();
    }

    // A stream that breaks off before its first record is no report: the page says why.
    void malformedStreamShowsTheFailure_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("viaHeldCopy");
        // The two rows differ only in their header fields; the row names say which.
        const QByteArray noDigit = QByteArray("\x02" "A1B2C3D4" "0001 ") + QByteArray(2000, 'y');
        const QByteArray lowStamp = QByteArray("\x02" "A1B2C3D4" "00001") + QByteArray(1, '\x05') + QByteArray(2000, 'y');
        QTest::newRow("count digit missing") << noDigit << false;
        QTest::newRow("stamp byte below 0x10") << lowStamp << false;
        QTest::newRow("refusal instead of a stream") << MakeNakFrame() << false;
        // recordStream(1).left(18) is a held copy cut inside its first stamp, converted through
        // optCRD without the scanner.
        QTest::newRow("held copy cut in the stamp") << recordStream(1).left(18) << true;
    }
    void malformedStreamShowsTheFailure() {
        QFETCH(QByteArray, stream);
        QFETCH(bool, viaHeldCopy);
        Rig r;
        frmDownLoad* page = r.open();
        ViewerWatch viewer;
        if (viaHeldCopy) {
            page->RcvStr = stream;
            page->optCRD->setEnabled(true);
            page->optCRD->setChecked(true);
        } else {
            r.scanner.upload = piecesOf(stream, 1500, 100);
        }
        r.pressOK();
        // The expected failure text comes from ConvertRawToText with both options off. The box
        // must show exactly that text, no viewer may open, and the held copy keeps the bad stream.
        const ConversionResult expected = ConvertRawToText(stream, {false, false, r.t.clock.now().date().year()});
        QVERIFY(!expected.ok);
        QCOMPARE(r.t.dialogs.texts(), QStringList{expected.failure});
        QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
        QCOMPARE(r.t.dialogs.last().title, QString());
        QVERIFY(viewer.texts.isEmpty());
        QCOMPARE(page->RcvStr, stream);
        r.verifyIdle();
    }

    // Closing the main window in the middle of an upload takes the page with it; the command
    // must end without touching it.
    void pageClosedMidUpload() {
        Rig r;
        frmDownLoad* page = r.open();
        page->optUDR->setChecked(true);
        r.scanner.upload = piecesOf(binaryStream(6000), 1100, 200);
        bool ended = false;
        // At the first poll at least 500 ms after the download frame, endAll is queued for the
        // next turn of the event loop, so the forms are ended from inside the running upload
        // rather than from this callback.
        r.scanner.onPoll = [&](qint64 t) {
            if (t >= 500 && !ended) {
                ended = true;
                QTimer::singleShot(0, [&] { r.t.app().forms.endAll(); });
            }
        };
        // Called through the raw pointer because the page is gone when this returns; only the
        // QPointer r.page is read afterwards.
        page->cmdOK_Click();
        QVERIFY(ended);
        // The page must be deleted, the port closed and no message shown.
        QVERIFY(r.page.isNull());
        QVERIFY(!r.line().isOpen);
        QVERIFY(r.t.dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestUpload)
#include "tst_upload.moc"
