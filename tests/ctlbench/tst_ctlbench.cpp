/*
 * Drives the scanner bench window frmMain through its buttons, with an HVXController talking over
 * a fake serial line to FakeScanner and every message captured by ScriptedDialogs. Each test
 * builds a Bench, sets the scanner's answers before opening the window, clicks, and then checks
 * the frames the scanner received, the messages shown, the opened box and whether the port was
 * left open. Members other than the open are clicked after Command1 has opened the control, except
 * in tests that check what happens before it.
 */
#include "FakeClock.h"
#include "FakeSerialPort.h"
#include "Frames.h"
#include "HVXController.h"
#include "Paste.h"
#include "UploadConversion.h"
#include "ScriptedDialogs.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace hvx;
using namespace hvx::test;

namespace {

// A scanner on the fake line: acknowledges the login for its password, the link check, the
// erase and the clock frame (or refuses what `refuse` names).
struct FakeScanner {
    // Compared with the login frame sent; eight blanks is what an emptied password box is expected
    // to send.
    QByteArray password = QByteArray(8, ' ');
    bool refuseClock = false;
    // With this set, the erase frame gets no reply at all, unlike refuseClock, which replies with
    // a NAK.
    bool silentErase = false;
    // Returned whole as the answer to a download frame; left empty, the download gets no data.
    QByteArray stream;
    QList<QByteArray> frames;
    // Called with each frame's command letter ('L' for the login) before it is answered.
    std::function<void(char)> onFrame;

    QByteArray answer(const QByteArray& pending) {
        // A batch that does not end with ETX is not treated as a whole frame, so it is neither
        // recorded nor answered.
        if (pending.isEmpty() || pending.back() != ETX) return {};
        frames << pending;
        // A login is recognised by a size of 13 and a 'P' at index 1; any other frame takes its
        // command letter from index 9, and a frame of nine bytes or fewer gets letter 0 and no
        // answer.
        const bool login = pending.size() >= 2 && pending[1] == 'P' && pending.size() == 13;
        const char letter = login ? 'L' : pending.size() > 9 ? pending[9] : 0;
        if (onFrame) onFrame(letter);
        // The whole frame must equal LoginFrame of the scanner's password, so a password padded
        // differently is refused with a NAK.
        if (login) return pending == LoginFrame(password) ? MakeAckFrame() : MakeNakFrame();
        if (letter == 'P') return MakeAckFrame();
        if (letter == 'E') return silentErase ? QByteArray() : MakeAckFrame();
        if (letter == 'T') return refuseClock ? MakeNakFrame() : MakeAckFrame();
        if (letter == 'D') return stream;
        return {};
    }
};

struct Bench {
    FakeClock clock;
    ScriptedDialogs dialogs;
    FakeSerialPortFactory ports;
    FakeScanner scanner;
    // Members are built in declaration order, so the controller gets an already built port factory
    // and clock; the window, declared last, is destroyed first.
    HVXController control{ports, clock};
    std::unique_ptr<frmMain> window;

    Bench() {
        clock.realSleepMs = 0;
        // The responder captures this, so a Bench must stay where it was built; each batch written
        // to the fake line is answered by the scanner.
        ports.line->responder = [this](const QByteArray& p) { return scanner.answer(p); };
    }
    frmMain& open() {
        // Built once, on the first call, so a test can set up the scanner and controller first;
        // optionBoxesFromAndToTheControl relies on the window reading ShowRTC when it is made.
        if (!window) window = std::make_unique<frmMain>(control, dialogs);
        return *window;
    }
};

} // namespace

class TestCtlbench : public QObject {
    Q_OBJECT
private slots:
    void openWithPassword_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("scannerPassword");
        QTest::addColumn<bool>("opened");
        QTest::newRow("emptied box sends eight blanks") << "" << QByteArray("        ") << true;
        QTest::newRow("three letters padded") << "abc" << QByteArray("abc     ") << true;
        QTest::newRow("wrong password") << "xyz" << QByteArray("abc     ") << false;
    }
    void openWithPassword() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, scannerPassword);
        QFETCH(bool, opened);
        Bench b;
        b.scanner.password = scannerPassword;
        frmMain& w = b.open();
        w.RichTextBox1->setPlainText("old text");
        w.Combo1->setCurrentText("3");
        w.Text1->setText(typed);
        w.Command1->click();
        // The port number comes from the combo text "3".
        QCOMPARE(b.ports.line->openPort, 3);
        QVERIFY(!b.scanner.frames.isEmpty());
        // An empty box is expected to send eight blanks, and other text is padded by PadPassword:
        // "abc" becomes "abc" plus five blanks, which is the scanner's password in the second and
        // third rows.
        QByteArray expectedPw = typed.isEmpty() ? QByteArray(8, ' ') : typed.toLatin1();
        PadPassword(expectedPw);
        QCOMPARE(b.scanner.frames.first(), LoginFrame(expectedPw));
        QCOMPARE(w.Check1->isChecked(), opened);
        QCOMPARE(b.control.Opened(), opened);
        if (opened) {
            QVERIFY(b.dialogs.messages.isEmpty());
            // A successful open clears the old text put in the download box above.
            QVERIFY(w.RichTextBox1->toPlainText().isEmpty());
        } else {
            QCOMPARE(b.dialogs.texts(), QStringList{"Failed."});
            QCOMPARE(b.dialogs.last().icon, MsgIcon::None);
            QCOMPARE(b.dialogs.last().title, QString());
            QCOMPARE(b.scanner.frames.size(), 3); // a refused login is tried three times
        }
    }

    void portTextThatIsNotAWholeNumberOpensNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc";
        QTest::newRow("number and letter") << "3a";
        QTest::newRow("empty") << "";
        // The accepted range is -32768 to 32767, so 40000 and -32769 fall outside it by value, and
        // the twenty-digit rows are also beyond any 64-bit integer.
        QTest::newRow("beyond 16 bits") << "40000";
        QTest::newRow("below 16 bits") << "-32769";
        QTest::newRow("twenty digits") << QString(20, '9');
        QTest::newRow("twenty digits, minus") << "-" + QString(20, '9');
        QTest::newRow("twenty hex digits") << "&H" + QString(20, 'F');
    }
    void portTextThatIsNotAWholeNumberOpensNothing() {
        QFETCH(QString, text);
        Bench b;
        frmMain& w = b.open();
        w.Combo1->setCurrentText(text);
        w.Command1->click();
        // No port object may be created at all, not just no open, and the single message names the
        // allowed range.
        QCOMPARE(b.ports.line->opens, 0);
        QCOMPARE(b.ports.created, 0);
        QCOMPARE(b.dialogs.messages.size(), 1);
        QVERIFY(b.dialogs.last().text.contains("not a whole number from -32768 to 32767"));
        QVERIFY(!w.Check1->isChecked());
    }

    // The list holds the sixteen ports whatever is typed: Enter in the box adds nothing to it.
    void portListStaysOneToSixteen() {
        Bench b;
        frmMain& w = b.open();
        QStringList ports;
        for (int i = 1; i <= 16; ++i) ports << QString::number(i);
        auto list = [&] {
            QStringList items;
            for (int i = 0; i < w.Combo1->count(); ++i) items << w.Combo1->itemText(i);
            return items;
        };
        QCOMPARE(list(), ports);
        w.Combo1->setFocus();
        w.Combo1->lineEdit()->selectAll();
        QTest::keyClicks(w.Combo1->lineEdit(), "20");
        // Enter after typing 20 keeps 20 as the box text without inserting it into the list.
        QTest::keyClick(w.Combo1->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.Combo1->currentText(), QString("20"));
        QCOMPARE(list(), ports);
    }

    void fractionalPortIsRounded() {
        Bench b;
        frmMain& w = b.open();
        // Text of 2.5 must open port 2, not port 3.
        w.Combo1->setCurrentText("2.5");
        w.Command1->click();
        QCOMPARE(b.ports.line->openPort, 2);
        QVERIFY(w.Check1->isChecked());
    }

    void missingPortFailsTheOpen() {
        Bench b;
        b.ports.line->openFails = SerialError::Kind::NotFound;
        frmMain& w = b.open();
        w.Command1->click();
        QCOMPARE(b.dialogs.texts(), QStringList{"Failed."});
        QVERIFY(!w.Check1->isChecked());
    }

    void openedBoxFollowsTheControlOnly() {
        Bench b;
        frmMain& w = b.open();
        // Clicking the box itself never changes it: it stays unchecked before the open and checked
        // after Command1, and only the close, Command4, clears it together with the controller's
        // Opened.
        w.Check1->click();
        QVERIFY(!w.Check1->isChecked());
        w.Command1->click();
        QVERIFY(w.Check1->isChecked());
        w.Check1->click();
        QVERIFY(w.Check1->isChecked());
        w.Command4->click();
        QVERIFY(!w.Check1->isChecked());
        QVERIFY(!b.control.Opened());
    }

    void optionBoxesFromAndToTheControl() {
        Bench b;
        // Set before the window is made, so Check2 is taken from the controller at construction;
        // the boxes then write back on click, Check3 to ShowMachineID and Check2 to ShowRTC.
        b.control.setShowRTC(true);
        frmMain& w = b.open();
        QVERIFY(w.Check2->isChecked());
        QVERIFY(!w.Check3->isChecked());
        QCOMPARE(w.Combo1->currentText(), QString("1"));
        w.Check3->click();
        QVERIFY(b.control.ShowMachineID());
        w.Check2->click();
        QVERIFY(!b.control.ShowRTC());
    }

    void clockSetting_data() {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("message");
        QTest::newRow("acknowledged") << false << "OK ";
        QTest::newRow("refused") << true << "Failed ";
    }
    void clockSetting() {
        QFETCH(bool, refuse);
        QFETCH(QString, message);
        Bench b;
        b.scanner.refuseClock = refuse;
        frmMain& w = b.open();
        w.Command1->click();
        // Cleared so that only the clock member's message is compared.
        b.dialogs.messages.clear();
        w.Command5->click();
        QCOMPARE(b.dialogs.texts(), QStringList{message});
        const QByteArray frame = b.scanner.frames.last();
        // Bytes 10 to 15 of the clock frame hold the stamp, and rebuilding the frame from them
        // with eight blanks must give the sent frame back byte for byte.
        const QByteArray stamp = frame.mid(10, 6);
        QCOMPARE(frame, SetClockFrame(QByteArray(8, ' '), stamp));
        const ClockFields f = DecodeClockBytes(stamp);
        const QDateTime sent(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
        QVERIFY(sent.isValid());
        // The decoded time may differ from the fake clock by at most two seconds, so a stamp of
        // 12:00:00 passes against 12:00:02 but not against 12:00:03.
        QVERIFY(qAbs(sent.secsTo(b.clock.now())) <= 2);
    }

    void erase_data() {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("erased");
        QTest::newRow("acknowledged") << false << true;
        QTest::newRow("no answer") << true << false;
    }
    void erase() {
        QFETCH(bool, silent);
        QFETCH(bool, erased);
        Bench b;
        b.scanner.silentErase = silent;
        frmMain& w = b.open();
        w.Command1->click();
        w.Command3->click();
        QCOMPARE(b.dialogs.messages.size(), 1);
        // An unanswered erase must show some other message, never the success text.
        if (erased) QCOMPARE(b.dialogs.last().text, QString("Data erased! "));
        else QVERIFY(b.dialogs.last().text != "Data erased! ");
        QCOMPARE(b.scanner.frames.last(), EraseFrame(QByteArray(8, ' ')));
        // The port is closed after the erase whether or not the scanner answered.
        QVERIFY(!b.ports.line->isOpen);
    }

    void downloadShowsTheReport_data() {
        QTest::addColumn<bool>("rtc");
        QTest::addColumn<bool>("mid");
        QTest::newRow("plain") << false << false;
        QTest::newRow("stamps") << true << false;
        QTest::newRow("machine id") << false << true;
        QTest::newRow("both") << true << true;
    }
    void downloadShowsTheReport() {
        QFETCH(bool, rtc);
        QFETCH(bool, mid);
        Bench b;
        // The explicit length of 38 is the sum of the pieces, 1 + 8 + 5 + 6 + 6 + 6 + 6, and its
        // first 26 bytes equal the stream in clickWhileAMemberRunsWaitsForIt.
        b.scanner.stream = QByteArray("\x02" "A1B2C3D4" "00002" "\x17\x1B\x2C\x1C\x32\x48" "xABC,\r"
                                      "\x17\x1B\x2C\x1C\x33\x10" "yDEF,\r", 38);
        frmMain& w = b.open();
        w.Command1->click();
        if (rtc) w.Check2->click();
        if (mid) w.Check3->click();
        w.Command2->click();
        QVERIFY(b.dialogs.messages.isEmpty());
        ConversionOptions o;
        o.RtcStampEnabled = rtc;
        o.MachineIdEnabled = mid;
        // The year comes from the same fake clock the controller is given, so both conversions see
        // the same year.
        o.currentYear = b.clock.now().date().year();
        const QString expected = ConvertRawToText(b.scanner.stream, o).report;
        // The window must show the converter's report with each CR LF turned into a newline, so
        // any difference in the window's conversion path fails here.
        QCOMPARE(w.RichTextBox1->toPlainText(), QString(expected).replace("\r\n", "\n"));
        QVERIFY(w.RichTextBox1->toPlainText().contains("DEF"));
        // The machine ID line and the stamped record appear exactly when their box was checked.
        QCOMPARE(w.RichTextBox1->toPlainText().contains("Machine ID: A1B2C3D4"), mid);
        QCOMPARE(w.RichTextBox1->toPlainText().contains("2007/11/28 12:34:56,ABC"), rtc);
        QCOMPARE(b.scanner.frames.last(), DownloadFrame(QByteArray(8, ' ')));
        QVERIFY(!b.ports.line->isOpen);
    }

    void downloadWithSilentScannerSaysSo() {
        Bench b;
        frmMain& w = b.open();
        w.Command1->click();
        w.RichTextBox1->setPlainText("stale");
        w.Command2->click();
        QCOMPARE(b.dialogs.messages.size(), 1);
        // With no stream, the download shows one message and clears the stale text instead of
        // leaving it.
        QVERIFY(w.RichTextBox1->toPlainText().isEmpty());
        QVERIFY(!b.ports.line->isOpen);
    }

    // A member holds the window until it returns: a click made while it talks to the scanner
    // runs afterwards, never in the middle of its exchange on the same port.
    void clickWhileAMemberRunsWaitsForIt_data() {
        // running is the caption of the member clicked first, and during is the frame letter at
        // which a click on clicked is queued; before holds the messages when running returns, and
        // after holds them once the queued click has run. In the clock row, the erase queued at
        // 'T' adds "Data erased! " only after "OK ".
        QTest::addColumn<QString>("running");
        QTest::addColumn<char>("during");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("login") << "OpenHVX" << 'L' << "Sync Up With Host Time" << QStringList{} << QStringList{"OK "};
        QTest::newRow("link check") << "Download Data " << 'P' << "Sync Up With Host Time" << QStringList{}
                                    << QStringList{"OK "};
        QTest::newRow("download") << "Download Data " << 'D' << "Erase Data " << QStringList{}
                                  << QStringList{"Data erased! "};
        QTest::newRow("erase") << "Erase Data " << 'E' << "Download Data " << QStringList{"Data erased! "}
                               << QStringList{"Data erased! "};
        QTest::newRow("clock") << "Sync Up With Host Time" << 'T' << "Erase Data " << QStringList{"OK "}
                               << QStringList{"OK ", "Data erased! "};
    }
    void clickWhileAMemberRunsWaitsForIt() {
        QFETCH(QString, running);
        QFETCH(char, during);
        QFETCH(QString, clicked);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        Bench b;
        b.scanner.stream = QByteArray("\x02" "A1B2C3D4" "00001" "\x17\x1B\x2C\x1C\x32\x48" "xABC,\r", 26);
        frmMain& w = b.open();
        auto button = [&](const QString& caption) {
            for (QPushButton* p : w.findChildren<QPushButton*>())
                if (p->text() == caption) return p;
            return static_cast<QPushButton*>(nullptr);
        };
        QVERIFY(button(running) && button(clicked));
        // Members other than the login need the control opened first.
        if (running != "OpenHVX") {
            w.Command1->click();
            QVERIFY(b.control.Opened());
        }
        bool posted = false;
        // The click is queued, not called, so it can only run when events are processed; posted
        // limits it to one click, because a letter can occur in more than one frame.
        b.scanner.onFrame = [&](char letter) {
            if (letter != during || posted) return;
            posted = true;
            QMetaObject::invokeMethod(button(clicked), &QPushButton::click, Qt::QueuedConnection);
        };
        button(running)->click();
        QVERIFY(posted);
        // Right after the first member returns, only its own messages exist, because the queued
        // click has not run yet.
        QCOMPARE(b.dialogs.texts(), before);
        QCOMPARE(w.RichTextBox1->toPlainText().contains("ABC"), running == "Download Data ");
        // Runs the queued click, whose message must now follow the first member's.
        QCoreApplication::processEvents();
        QCOMPARE(b.dialogs.texts(), after);
        QVERIFY(!b.ports.line->isOpen);
    }

    // A paste of nothing (an empty clipboard) leaves the download box as it was; text goes in.
    void pasteIntoTheDownloadBox_data() { addPasteRows(); }
    void pasteIntoTheDownloadBox() {
        QFETCH(Clip, clip);
        QFETCH(PasteWay, way);
        Bench b;
        frmMain& w = b.open();
        w.show();
        const QString shown = QStringLiteral("1 record(s) received\n \nABC");
        w.RichTextBox1->setPlainText(shown);
        w.RichTextBox1->setFocus();
        pasteInto(w.RichTextBox1, clip, way);
        const QString after = w.RichTextBox1->toPlainText();
        // Only a text clip must change the box, as judged by gainedThePaste; any other clip must
        // leave the shown text exactly as it was.
        if (clip == Clip::Text)
            QVERIFY2(gainedThePaste(shown, after), qPrintable(after));
        else
            QCOMPARE(after, shown);
        // The paste must neither hide the window nor show a message.
        QVERIFY(w.isVisible());
        QVERIFY(b.dialogs.messages.isEmpty());
    }

    void membersBeforeOpenSayWhy() {
        Bench b;
        frmMain& w = b.open();
        w.RichTextBox1->setPlainText("stale");
        w.Command2->click();
        // The stale text is cleared even though the control never opened.
        QVERIFY(w.RichTextBox1->toPlainText().isEmpty());
        w.Command3->click();
        w.Command5->click();
        QCOMPARE(b.dialogs.messages.size(), 3);
        for (const auto& m : b.dialogs.messages) QVERIFY2(m.text.contains("not open"), qPrintable(m.text));
        // None of the three members opened the port.
        QCOMPARE(b.ports.line->opens, 0);
    }
};

QTEST_MAIN(TestCtlbench)
#include "tst_ctlbench.moc"
