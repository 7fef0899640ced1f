// The Upload page against the scanner simulator, through real serial ports on a pseudo-terminal.
#include "Data.h"
#include "Frames.h"
#include "LinkForms.h"
#include "Simulator.h"
#include "TestApp.h"
#include "UploadConversion.h"
#include "frmDownLoad.h"
#include "tst_upload_helpers.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace hvx;
using namespace hvx::test;

namespace {

// The simulator started with `arguments` (an upload file among them when `stream` is given),
// and the Upload page of a logged-in program on real ports mapped to it.
struct SimRig {
    // The directory is declared before the simulator and the program, so it is destroyed after
    // both; it holds the upload file and every file a test writes.
    QTemporaryDir dir;
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<TestApp> t;
    QPointer<frmDownLoad> page;

    // An empty stream adds no upload file, so the simulator runs on `arguments` alone, for example
    // with `--records` and `--machine-id`.
    explicit SimRig(QStringList arguments, const QByteArray& stream = {}) {
        if (!stream.isEmpty()) {
            QFile f(dir.filePath(QStringLiteral("stream.bin")));
            if (f.open(QIODevice::WriteOnly)) f.write(stream);
            arguments << QStringLiteral("--upload-file") << f.fileName();
        }
        sim = std::make_unique<Simulator>(arguments);
        t = std::make_unique<TestApp>(); // real ports, created after the simulator is mapped
        // The fake clock runs a little ahead of real time, so the real line keeps pace with it.
        t->clock.stepMs = 2;
        t->clock.realSleepMs = 1;
        t->state().LoggedIn = true;
        registerLinkForms(t->app().forms);
        page = t->app().forms.get<frmDownLoad>(QStringLiteral("frmDownLoad"));
        page->Form_Activate();
    }
    ~SimRig() {
        t.reset(); // the page's ports close before the simulator goes
    }
    // This is false when the simulator did not start or the page was never created. Every test
    // checks it first and reports the simulator's error.
    bool ready() const { return sim->started() && page; }
    ScriptedDialogs& dialogs() { return t->dialogs; }
    // The frames the simulator received, once it has logged `count` of them.
    QList<QByteArray> frames(int count) {
        // The result of the wait is not checked. If fewer frames arrive, the comparison that
        // follows shows the shortfall.
        sim->waitForFrames(count, 3000);
        return sim->frames();
    }
    // These checks describe the state after any command, successful or not: OK is enabled again,
    // the busy counter is back at 0, LBD is hidden and both ports are closed.
    void verifyIdle() {
        QVERIFY(page->cmdOK->isEnabled());
        QCOMPARE(t->state().BusyGuard, 0);
        QVERIFY(page->LBD->isHidden());
        QVERIFY(!page->MSComm1->isOpen());
        QVERIFY(!page->BLKComm->isOpen());
    }
};

} // namespace

class TestUploadSim : public QObject {
    Q_OBJECT
private slots:
    // A raw upload with the save question answered Yes and the file dialog answered with `path`.
    void rawUploadSavedToFile() {
        const QByteArray stream = recordStream(2500, "SIMTEST1"); // about 45 KB
        SimRig r({}, stream);
        QVERIFY2(r.ready(), qPrintable(r.sim->error()));
        r.page->optUDR->setChecked(true);
        const QString path = r.dir.filePath(QStringLiteral("upload.txt"));
        r.dialogs().answers = {MsgAnswer::Yes};
        r.dialogs().files.push_back(path);
        r.page->cmdOK_Click();
        QCOMPARE(r.dialogs().texts(), QStringList({SaveQuestion, UploadOk}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved file is the raw stream byte for byte, followed by one CRLF.
        QCOMPARE(f.readAll(), stream + "\r\n");
        // Exactly two frames reach the simulator: the link check, then the download request, each
        // carrying eight blanks.
        QCOMPARE(r.frames(2), QList<QByteArray>({LinkCheckFrame(Blank8), DownloadFrame(Blank8)}));
        r.verifyIdle();
    }

    // No option is set, so the page converts the upload and shows it in the viewer. ViewerWatch
    // reads that text and closes the viewer.
    void textUploadShowsTheConversion() {
        SimRig r({QStringLiteral("--records"), QStringLiteral("400"), QStringLiteral("--machine-id"),
                  QStringLiteral("TESTID01")});
        QVERIFY2(r.ready(), qPrintable(r.sim->error()));
        r.t->state().MachineIdEnabled = true;
        r.t->state().RtcStampEnabled = true;
        ViewerWatch viewer;
        r.page->cmdOK_Click();
        QCOMPARE(viewer.texts.size(), 1);
        const ConversionResult expected =
            ConvertRawToText(r.page->RcvStr, {true, true, r.t->clock.now().date().year()});
        QCOMPARE(viewer.texts[0], expected.report);
        QVERIFY2(expected.report.startsWith(
                     QStringLiteral("Machine ID: TESTID01\r\n\r\n400 record(s) received\r\n \r\n")),
                 qPrintable(expected.report.left(80)));
        // The heading shown above holds four CRLFs, which leaves one line for each of the 400
        // records.
        QCOMPARE(expected.report.count(QStringLiteral("\r\n")), 404);
        // The machine id read from the stream is kept in the shared state.
        QCOMPARE(r.t->state().MachineId, QByteArray("TESTID01"));
        QVERIFY(r.dialogs().messages.isEmpty());
        r.verifyIdle();
    }

    // The first command holds the raw upload (save refused). The second converts that held copy
    // without using the line.
    void heldCopyConvertedLater() {
        const QByteArray stream = recordStream(1500, "SIMTEST1");
        SimRig r({}, stream);
        QVERIFY2(r.ready(), qPrintable(r.sim->error()));
        r.page->optUDR->setChecked(true);
        r.dialogs().answers = {MsgAnswer::No};
        r.page->cmdOK_Click();
        QCOMPARE(r.page->RcvStr, stream);
        // This waits for the link check and the download frame, then keeps their count as the
        // baseline.
        const int framesBefore = r.frames(2).size();

        ViewerWatch viewer;
        r.page->optCRD->setChecked(true);
        r.page->cmdOK_Click();
        // Neither flag was turned on in this test, so the conversion runs with both false.
        QCOMPARE(viewer.texts, QStringList{ConvertRawToText(stream, {false, false, r.t->clock.now().date().year()}).report});
        // The pause gives a stray frame time to arrive before the frame count is compared.
        QTest::qWait(50);
        QCOMPARE(r.sim->frames().size(), framesBefore);
        r.verifyIdle();
    }

    // With `--silent` the simulator never answers the link check, so the page gives up after that
    // one frame.
    void noAnswerToTheLinkCheck() {
        SimRig r({QStringLiteral("--silent")});
        QVERIFY2(r.ready(), qPrintable(r.sim->error()));
        r.page->cmdOK_Click();
        QCOMPARE(r.dialogs().texts(), QStringList{LinkFailed});
        QCOMPARE(r.dialogs().last().title, QStringLiteral("Upload Data From HVX"));
        QCOMPARE(r.frames(1), QList<QByteArray>{LinkCheckFrame(Blank8)});
        QTest::qWait(100);
        QCOMPARE(r.sim->frames().size(), 1);
        r.verifyIdle();
    }

    void silenceAfterTheDownloadFrame() {
        SimRig r({QStringLiteral("--cut-after"), QStringLiteral("0")});
        QVERIFY2(r.ready(), qPrintable(r.sim->error()));
        r.page->optUDR->setChecked(true);
        qint64 shownAt = -1;
        // This records the fake clock at the moment the failure message appears.
        r.dialogs().onMessage = [&](const ShownMessage&) { shownAt = r.t->clock.elapsedMs; };
        r.page->cmdOK_Click();
        QCOMPARE(r.dialogs().texts(), QStringList{NoUpload});
        const QList<QByteArray> frames = r.frames(2);
        QCOMPARE(frames, QList<QByteArray>({LinkCheckFrame(Blank8), DownloadFrame(Blank8)}));
        // Five seconds of the test clock passed after the frame (the link check took 0.25 s).
        QVERIFY2(shownAt > 5250 && shownAt < 5500, qPrintable(QString::number(shownAt)));
        r.verifyIdle();

        // A scanner that answers now sits on the same COM port.
        const QString conf = r.sim->configHome() + QStringLiteral("/hvx/ports.conf");
        const QByteArray stream = recordStream(100, "SIMTEST1");
        QFile f(r.dir.filePath(QStringLiteral("second.bin")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(stream);
        f.close();
        Simulator second({QStringLiteral("--upload-file"), f.fileName()});
        QVERIFY2(second.started(), qPrintable(second.error()));
        QSettings(conf, QSettings::IniFormat).setValue(QStringLiteral("Ports/COM1"), second.mappedPath());
        r.dialogs().messages.clear();
        // Dropping the hook stops later messages from writing to `shownAt`.
        r.dialogs().onMessage = nullptr;
        r.dialogs().answers = {MsgAnswer::No};
        r.page->cmdOK_Click();
        QCOMPARE(r.dialogs().texts(), QStringList({SaveQuestion, UploadOk}));
        QCOMPARE(r.page->RcvStr, stream);
        r.verifyIdle();
        // `second` is destroyed before `r`, so the program and its ports are taken down here,
        // while this simulator still runs.
        r.t.reset();
    }

    // "acknowledged" expects the Erased text after the question; "refused" uses `--refuse` and
    // expects the question alone.
    void erase_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("acknowledged") << QStringList() << QStringList{EraseQuestion, " No more data stored in reader. "};
        QTest::newRow("refused") << QStringList{"--refuse"} << QStringList{EraseQuestion};
    }
    void erase() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, messages);
        SimRig r(arguments);
        QVERIFY2(r.ready(), qPrintable(r.sim->error()));
        r.t->clock.stepMs = 5; // the ten seconds of the erase wait need no real line time
        r.page->optEDiR->setChecked(true);
        r.dialogs().answers = {MsgAnswer::Yes};
        r.page->cmdOK_Click();
        QCOMPARE(r.dialogs().texts(), messages);
        // In both rows the erase frame follows the link check; only the answer differs.
        QCOMPARE(r.frames(2), QList<QByteArray>({LinkCheckFrame(Blank8), EraseFrame(Blank8)}));
        // The progress bar ends at 0 whether the erase was acknowledged or refused.
        QCOMPARE(r.page->ProgressBarM->value(), 0);
        r.verifyIdle();
    }

    // The scanner stops in the middle of an upload: what came before stays held.
    void uploadCutShort() {
        const QByteArray stream = recordStream(1500, "SIMTEST1");
        // `--cut-after 9000` stops the simulator after 9000 bytes. The page still reports success
        // and holds exactly those bytes.
        SimRig r({QStringLiteral("--cut-after"), QStringLiteral("9000")}, stream);
        QVERIFY2(r.ready(), qPrintable(r.sim->error()));
        r.page->optUDR->setChecked(true);
        r.dialogs().answers = {MsgAnswer::No};
        r.page->cmdOK_Click();
        QCOMPARE(r.dialogs().texts(), QStringList({SaveQuestion, UploadOk}));
        QCOMPARE(r.page->RcvStr, stream.left(9000));
        r.verifyIdle();
    }

    // The scanner's line disappears in the middle of an upload: the page says what happened,
    // keeps what was read and is ready for the next command.
    void lineGoneMidUpload() {
        const QByteArray stream = recordStream(3000, "SIMTEST1");
        SimRig r({QStringLiteral("--throttle")}, stream);
        QVERIFY2(r.ready(), qPrintable(r.sim->error()));
        r.page->optUDR->setChecked(true);
        // The kill comes from the event loop, so it can only fire while cmdOK_Click is processing
        // events during its waits. `--throttle` keeps the upload running long enough for that.
        QTimer::singleShot(1500, [&] { r.sim->stop(SIGKILL); });
        r.page->cmdOK_Click();
        QCOMPARE(r.dialogs().messages.size(), 1);
        QVERIFY(r.dialogs().last().text != SaveQuestion);
        QVERIFY(!r.dialogs().last().text.isEmpty());
        // The failure message carries no title, unlike the link-check failure.
        QCOMPARE(r.dialogs().last().title, QString());
        QVERIFY2(r.page->RcvStr.size() >= 1025, qPrintable(QString::number(r.page->RcvStr.size())));
        QVERIFY(r.page->RcvStr.size() < stream.size());
        // Whatever was read before the kill is an exact prefix of the stream.
        QCOMPARE(r.page->RcvStr, stream.left(r.page->RcvStr.size()));
        r.verifyIdle();
    }
};

QTEST_MAIN(TestUploadSim)
#include "tst_upload_sim.moc"
