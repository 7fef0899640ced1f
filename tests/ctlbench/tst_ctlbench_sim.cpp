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
};

QTEST_MAIN(TestCtlbenchSim)
#include "tst_ctlbench_sim.moc"
