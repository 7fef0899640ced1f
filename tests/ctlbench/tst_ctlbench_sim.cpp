#include "FakeClock.h"
#include "Frames.h"
#include "HVXController.h"
#include "ScriptedDialogs.h"
#include "SerialPort.h"
#include "Simulator.h"
#include "UploadConversion.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace hvx;
using namespace hvx::test;

// The bench driving the scanner simulator through real serial ports.
class TestCtlbenchSim : public QObject {
    Q_OBJECT

    struct Bench {
        FakeClock clock;
        ScriptedDialogs dialogs;
        QtSerialPortFactory ports;
        HVXController control{ports, clock};
        frmMain window{control, dialogs};
    };

private slots:
    void everyButtonAgainstTheSimulator() {
        Simulator sim({"--password", "ABC", "--records", "3", "--machine-id", "SIM00042"});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Bench b;
        frmMain& w = b.window;

        // Wrong password: refused.
        w.Text1->setText("XYZ");
        w.Command1->click();
        QCOMPARE(b.dialogs.texts(), QStringList{"Failed."});
        QVERIFY(!w.Check1->isChecked());

        // Three letters typed reach the scanner padded.
        b.dialogs.messages.clear();
        w.Text1->setText("ABC");
        w.Command1->click();
        QVERIFY(b.dialogs.messages.isEmpty());
        QVERIFY(w.Check1->isChecked());
        QCOMPARE(sim.frames().last(), LoginFrame("ABC     "));

        // Download with both options: the report of the simulator's stream.
        w.Check2->click();
        w.Check3->click();
        w.Command2->click();
        QVERIFY2(b.dialogs.messages.isEmpty(), qPrintable(b.dialogs.texts().join('|')));
        const QString text = w.RichTextBox1->toPlainText();
        QVERIFY2(text.startsWith("Machine ID: SIM00042\n\n3 record(s) received\n \n"), qPrintable(text));
        QVERIFY2(text.contains("2024/01/02 08:00:00,"), qPrintable(text));
        QCOMPARE(text.count('\n'), 7);

        // Clock and erase.
        w.Command5->click();
        QCOMPARE(b.dialogs.texts(), QStringList{"OK "});
        w.Command3->click();
        QCOMPARE(b.dialogs.texts(), (QStringList{"OK ", "Data erased! "}));
        QCOMPARE(sim.frames().last(), EraseFrame("ABC"));

        // After the erase the scanner holds no records.
        b.dialogs.messages.clear();
        w.Check2->click();
        w.Check3->click();
        w.Command2->click();
        QVERIFY(b.dialogs.messages.isEmpty());
        QCOMPARE(w.RichTextBox1->toPlainText(), QString("0 record(s) received\n \n"));
    }

    void refusingScannerOpensNothing() {
        Simulator sim({"--refuse"});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Bench b;
        b.window.Command1->click();
        QCOMPARE(b.dialogs.texts(), QStringList{"Failed."});
        // A control that did not open sends nothing more.
        const int frames = sim.frames().size();
        b.window.Command5->click();
        QCOMPARE(sim.frames().size(), frames);
    }

    // A scanner that never answers, or answers junk, is never taken for open: "Failed." once,
    // and every other button then says that the scanner is not open.
    void scannerThatCannotBeOpened_data() {
        QTest::addColumn<QStringList>("switches");
        QTest::newRow("silent") << QStringList{"--silent"};
        QTest::newRow("garbage") << QStringList{"--garbage"};
        QTest::newRow("slower than a login try") << QStringList{"--delay-ms", "700"};
    }
    void scannerThatCannotBeOpened() {
        QFETCH(QStringList, switches);
        Simulator sim(switches);
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Bench b;
        b.window.Command1->click();
        QCOMPARE(b.dialogs.texts(), QStringList{"Failed."});
        QVERIFY(!b.window.Check1->isChecked());
        QVERIFY(!b.control.Opened());
        const int frames = sim.frames().size();
        b.dialogs.messages.clear();
        for (QPushButton* button : {b.window.Command2, b.window.Command3, b.window.Command5}) button->click();
        QCOMPARE(b.dialogs.messages.size(), 3);
        for (const auto& m : b.dialogs.messages) QVERIFY2(m.text.contains("not open"), qPrintable(m.text));
        QCOMPARE(sim.frames().size(), frames);
    }

    // The scanner goes away after the open: every member says so, none hangs, and the bench
    // goes on (a later close still works).
    void vanishedScannerSaysSoForEveryButton() {
        Simulator sim;
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Bench b;
        b.window.Command1->click();
        QVERIFY(b.window.Check1->isChecked());
        QVERIFY(sim.stop());
        b.window.RichTextBox1->setPlainText("stale");
        for (QPushButton* button : {b.window.Command2, b.window.Command3, b.window.Command5}) button->click();
        QCOMPARE(b.dialogs.messages.size(), 3);
        for (const auto& m : b.dialogs.messages) {
            QVERIFY2(m.text.contains("COM1"), qPrintable(m.text));
            QCOMPARE(m.buttons, MsgButtons::OK);
            QCOMPARE(m.icon, MsgIcon::None);
        }
        QVERIFY(b.window.RichTextBox1->toPlainText().isEmpty());
        b.window.Command4->click();
        QVERIFY(!b.window.Check1->isChecked());
    }

    // An upload cut short: no data at all, or a header too short to read, is an error the
    // bench shows; the box stays empty.
    void cutUploadIsAnError_data() {
        QTest::addColumn<QString>("cutAfter");
        QTest::addColumn<QString>("says");
        QTest::newRow("nothing") << "0" << "no data";
        QTest::newRow("inside the header") << "3" << "damaged";
    }
    void cutUploadIsAnError() {
        QFETCH(QString, cutAfter);
        QFETCH(QString, says);
        Simulator sim({"--cut-after", cutAfter});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Bench b;
        b.window.Command1->click();
        QVERIFY(b.control.Opened());
        b.window.Command2->click();
        QCOMPARE(b.dialogs.messages.size(), 1);
        QVERIFY2(b.dialogs.last().text.contains(says), qPrintable(b.dialogs.last().text));
        QVERIFY(b.window.RichTextBox1->toPlainText().isEmpty());
        // The scanner still answers the next button.
        b.window.Command5->click();
        QCOMPARE(b.dialogs.last().text, QString("OK "));
    }
};

QTEST_MAIN(TestCtlbenchSim)
#include "tst_ctlbench_sim.moc"
