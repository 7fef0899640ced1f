// The Transmit page against the scanner simulator, through the real serial port.
#include "Frames.h"
#include "LinkForms.h"
#include "SettingsFile.h"
#include "Simulator.h"
#include "TestApp.h"
#include "frmTransmit.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace hvx;
using namespace hvx::test;

namespace {

// Compared verbatim with the last dialog's text, trailing blanks and line breaks included, so any
// change to the page's wording or spacing fails these tests.
const QString kOk = QStringLiteral("Transmit O.K. ");
const QString kCommError = QStringLiteral("Communication Error ! (2)");
const QString kEraseFailed = QStringLiteral("Communications failed to establish.   \r\n"
                                            "Check physical connections and  \r\n"
                                            "make sure reader is powered up.");

// Fills all 128 cells with (i * 37 + 11) % 256: cell 0 gets 11, cell 1 gets 48 and cell 7 gets 270
// - 256 = 14. Neighbouring cells differ, so a frame that drops or shifts a cell no longer matches.
SettingsImage patternImage() {
    SettingsImage img;
    for (int i = 0; i < 128; ++i)
        img.set(i, (i * 37 + 11) % 256);
    return img;
}

// Halvex logged in on the simulator's COM port, with the Transmit page open.
struct Halvex {
    TestApp t; // real serial ports
    QPointer<frmTransmit> page;

    // Sets the logged-in state, password, ack and nak frames and port number directly rather than
    // through a login. It also registers the link forms so transmit() can fetch the page. The
    // default password is eight blanks.
    explicit Halvex(const Simulator& sim, const QByteArray& password = QByteArray(8, ' ')) {
        t.state().LoggedIn = true;
        t.state().LoginPassword = password;
        t.state().AckFrame = MakeAckFrame();
        t.state().NakFrame = MakeNakFrame();
        t.state().CommPortNumber = static_cast<std::int16_t>(sim.comNumber());
        registerLinkForms(t.app().forms);
    }
    // Command2 is clicked as the transmit button. The tests read the outcome as soon as this
    // returns, so they expect the click to finish the whole exchange first.
    void transmit() {
        page = t.app().forms.get<frmTransmit>(QStringLiteral("frmTransmit"));
        page->show();
        QTest::mouseClick(page->Command2, Qt::LeftButton);
    }
    // Gives an empty string when no message was shown, so a test that expects one fails on the
    // comparison instead of reading from an empty list.
    QString lastText() const { return t.dialogs.messages.isEmpty() ? QString() : t.dialogs.last().text; }
};

} // namespace

class TestTransmitSim : public QObject {
    Q_OBJECT
  private slots:
    void scannerTakesTheImage_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("factory");
        QTest::newRow("factory image, empty password") << QByteArray() << true;
        QTest::newRow("every nibble, a password") << QByteArray("SECRET1") << false;
    }
    void scannerTakesTheImage() {
        QFETCH(QByteArray, password);
        QFETCH(bool, factory);
        QStringList args;
        // An empty password passes no option, so the simulator runs with its default. The page
        // gets the padded form, and the expected frames are built from it too.
        if (!password.isEmpty()) args << QStringLiteral("--password") << QString::fromLatin1(password);
        Simulator sim(args);
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        QByteArray padded = password;
        PadPassword(padded);
        Halvex h(sim, padded);
        if (factory)
            QVERIFY(LoadDefaultSettings(h.t.state(), h.t.programFolder()));
        else
            h.t.state().SettingCells = patternImage();
        // Kept because PrepareSettingsFrame works on the image in place. The test prepares its own
        // copy of the original and expects both the second frame and the stored cells to equal it.
        const SettingsImage before = h.t.state().SettingCells;

        h.transmit();

        QCOMPARE(h.lastText(), kOk); // the simulator checked the checksum and the password
        QVERIFY(sim.waitForFrames(2));
        const QList<QByteArray> frames = sim.frames();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0], EraseFrame(padded));
        SettingsImage sent = before;
        PrepareSettingsFrame(sent, padded);
        QCOMPARE(frames[1], SettingsFrame(sent, padded));
        QVERIFY(h.t.state().SettingCells == sent);
        QVERIFY(!h.page->ProgressBar1->isVisible());
    }

    void scannerThatMisbehaves_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QString>("message");
        // The silent scanner never answers the erase frame, so only that frame arrives. The erase
        // failure comes after a wait that the test times at between 10 and 11 seconds.
        QTest::newRow("never answers") << QStringList{"--silent"} << 1 << kEraseFailed;
        QTest::newRow("refuses everything") << QStringList{"--refuse"} << 2 << kCommError;
        QTest::newRow("answers garbage") << QStringList{"--garbage"} << 2 << kCommError;
        QTest::newRow("has another password") << QStringList{"--password", "OTHER1"} << 2 << kCommError;
    }
    void scannerThatMisbehaves() {
        QFETCH(QStringList, args);
        QFETCH(int, frames);
        QFETCH(QString, message);
        Simulator sim(args);
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Halvex h(sim);
        QVERIFY(LoadDefaultSettings(h.t.state(), h.t.programFolder()));
        const SettingsImage before = h.t.state().SettingCells;
        const double start = h.t.clock.elapsedSeconds();

        h.transmit();

        QCOMPARE(h.lastText(), message);
        if (message == kEraseFailed) {
            const double waited = h.t.clock.elapsedSeconds() - start;
            QVERIFY2(waited > 10.0 && waited < 11.0, qPrintable(QString::number(waited)));
        }
        QVERIFY(sim.waitForFrames(frames));
        QTest::qWait(50); // anything sent after the last frame would have arrived by now
        QCOMPARE(sim.frames().size(), frames);
        for (int i = 0; i < 128; ++i)
            QCOMPARE(h.t.state().SettingCells[i], before[i]);
        QVERIFY(!h.page->Label3->isVisible());
        // The port is free again: the next transmit can open it.
        QVERIFY(!h.page->MSComm1->isOpen());
    }

    void missingPort() {
        Simulator sim;
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        {
            // Maps a COM number one above the simulator's to a device path that does not exist.
            // The scope ends the QSettings before the app starts, so the entry is written out
            // first.
            QSettings conf(sim.configHome() + QStringLiteral("/hvx/ports.conf"), QSettings::IniFormat);
            conf.setValue(QStringLiteral("Ports/COM%1").arg(sim.comNumber() + 1),
                          QStringLiteral("/nonexistent/tty"));
        }
        Halvex h(sim);
        h.t.state().CommPortNumber = static_cast<std::int16_t>(sim.comNumber() + 1);
        h.transmit();
        QCOMPARE(h.lastText(), QStringLiteral("Comm Port Error ! "));
        QTest::qWait(50);
        QVERIFY(sim.frames().isEmpty());
    }

    void scannerVanishesDuringTheWait() {
        Simulator sim({QStringLiteral("--delay-ms"), QStringLiteral("3000")});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Halvex h(sim);
        h.t.clock.stepMs = 1; // let real time pass while the fake clock stays under the limit
        // The simulator is stopped 200 ms into its 3 s reply delay, while the page is still
        // waiting. The transmit must then end with the communication error and release the port.
        QTimer::singleShot(200, [&sim] { sim.stop(); });
        h.transmit();
        QCOMPARE(h.lastText(), kCommError);
        QVERIFY(!h.page->Label3->isVisible());
        QVERIFY(!h.page->ProgressBar1->isVisible());
        QVERIFY(!h.page->MSComm1->isOpen());
    }
};

QTEST_MAIN(TestTransmitSim)
#include "tst_transmit_sim.moc"
