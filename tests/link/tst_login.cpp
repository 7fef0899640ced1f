/*
 * Drives the login dialog over a scripted serial line and checks how it behaves at the keyboard,
 * in the port box and on the wire. Each test builds a Login fixture, which registers the link
 * forms, seeds the acknowledge and refusal frames and the port number, then shows the dialog.
 * Tests then set a responder on the fake line, type, press OK, and inspect three things: what the
 * line recorded (opens, writes, clears), the messages the test app captured, and the shared
 * AppState and the dialog's fields(). One press makes up to three tries, and only the reply to the
 * last try decides the outcome.
 */
#include "FakeSerialPort.h"
#include "Frames.h"
#include "LinkForms.h"
#include "TestApp.h"
#include "frmPword.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

// Message1 follows any failure to reach the scanner: port text that does not read as a port, a
// port that cannot be opened or written, or a last try answered with silence or an unrecognised
// reply.
const QString Message1 = QStringLiteral("Communications failed to establish. Check physical connections \r\nand make "
                                        "sure your HVX scanner is powered up.");
// Message2 is shown for the first three refused presses and Message3 from the fourth on;
// refusedPasswordIsSentThreeTimesAPress tells them apart by text alone.
const QString Message2 = QStringLiteral("HVX Scanner faild to authenticate your password and is exiting ....");
const QString Message3 = QStringLiteral("HVX faild to authenticate your password \r\nand is exiting ....");

// The login dialog on a scripted serial line, open as start-up shows it.
struct Login {
    FakeSerialPortFactory ports;
    // Built from the address of ports, which is why ports is declared first: members are
    // constructed in declaration order.
    TestApp t{&ports};
    FakeLine& line = *ports.line;
    // A QPointer, so closed() can tell a deleted dialog from a hidden one without touching a freed
    // object.
    QPointer<frmPword> dlg;

    // commPort goes into CommPortNumber before the form is fetched, so the port box starts with
    // it; emptyPortBoxDoesNothing expects the default 1 to survive its press.
    explicit Login(int commPort = 1) {
        registerLinkForms(t.app().forms);
        // Seeded here because the fixture does not run start-up, which otherwise sets these frames
        // (tst_loginstartup checks their values).
        t.state().AckFrame = MakeAckFrame();
        t.state().NakFrame = MakeNakFrame();
        t.state().CommPortNumber = static_cast<std::int16_t>(commPort);
        dlg = t.app().forms.get<frmPword>(QStringLiteral("frmPword"));
        dlg->show();
        // Waiting for exposure lets keyboard and mouse events reach the widgets; qFatal stops the
        // run, since no later check would mean anything without a shown dialog.
        if (!QTest::qWaitForWindowExposed(dlg)) qFatal("the login dialog did not show");
    }
    // The scanner answers every login frame with `reply` (nothing when empty).
    void answerAlways(const QByteArray& reply) {
        // The reply is captured by value, so the responder does not depend on the caller's array;
        // an empty array gives every try silence.
        line.responder = [reply](const QByteArray&) { return reply; };
    }
    // Answers the tries in turn; tries beyond the list get nothing.
    void answerInTurn(const QList<QByteArray>& replies) {
        // The counter sits in a shared_ptr because the lambda is not mutable and may be copied
        // into the std::function, so every copy advances the same count. replies.value() gives an
        // empty array past the end: with two replies, the third try is silent.
        auto turn = std::make_shared<int>(0);
        line.responder = [replies, turn](const QByteArray&) { return replies.value((*turn)++); };
    }
    // setEditText writes straight into the editable combo's text, which is the text OK reads as
    // the port.
    void setPort(const QString& text) { dlg->Combo1->setEditText(text); }
    void type(const QString& text) { QTest::keyClicks(dlg->txtUserName, text); }
    void pressOK() { QTest::mouseClick(dlg->cmdOK, Qt::LeftButton); }
    // processEvents first lets a pending close or deferred deletion finish; the dialog counts as
    // closed when it is gone or merely hidden.
    bool closed() {
        QCoreApplication::processEvents();
        return dlg.isNull() || !dlg->isVisible();
    }
};

// A QCOMPARE failure here returns from this helper only, so the calling test runs on, but QTest
// still marks it failed.
void verifyMessage(const ShownMessage& m, const QString& text) {
    QCOMPARE(m.text, text);
    QCOMPARE(m.buttons, MsgButtons::OK);
    QCOMPARE(m.icon, MsgIcon::Exclamation);
    QCOMPARE(m.title, QStringLiteral("Login Error"));
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // Built without the Login fixture so the test can check what fetching the form does before
    // show: it clears LoggedIn, sets Rs232Mode, and starts with FailCount 0 and LoginOK false,
    // whatever the state held.
    void opensWithItsControlsAndTheCurrentPort() {
        FakeSerialPortFactory ports;
        TestApp t(&ports);
        registerLinkForms(t.app().forms);
        t.state().CommPortNumber = 7;
        t.state().LoggedIn = true;
        t.state().Rs232Mode = false;
        auto* dlg = t.app().forms.get<frmPword>(QStringLiteral("frmPword"));
        QVERIFY(dlg);
        QVERIFY(!t.state().LoggedIn);
        QVERIFY(t.state().Rs232Mode);
        QCOMPARE(dlg->fields().FailCount, 0);
        QVERIFY(!dlg->fields().LoginOK);
        dlg->show();
        // Active rather than merely exposed, because the focus and Tab checks below need the
        // dialog to own the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(dlg));

        QCOMPARE(dlg->windowTitle(), QStringLiteral("HVX Utility: Login"));
        QCOMPARE(dlg->Label2->text(), QStringLiteral("Ver. 1.27"));
        QCOMPARE(dlg->lbEYP[0]->text(), QStringLiteral("Enter Your Password:"));
        QCOMPARE(dlg->Label1->text(), QStringLiteral("Comm Port :"));
        QCOMPARE(dlg->cmdOK->text(), QStringLiteral("OK"));
        QCOMPARE(dlg->cmdCancel->text(), QStringLiteral("Cancel"));
        QVERIFY(dlg->cmdOK->isDefault());
        QVERIFY(dlg->Combo1->isEditable());
        // The port box shows CommPortNumber as text, here 7, among the fixed list of 1 to 12.
        QCOMPARE(dlg->Combo1->currentText(), QStringLiteral("7"));
        QCOMPARE(dlg->Combo1->toolTip(), QStringLiteral("Type or select a COM port # from the list."));
        QStringList list;
        for (int i = 0; i < dlg->Combo1->count(); ++i) list << dlg->Combo1->itemText(i);
        QCOMPARE(list, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
        QVERIFY(dlg->txtUserName->text().isEmpty());

        // The port box has the focus; Tab goes password, OK, Cancel.
        QVERIFY(dlg->Combo1->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == dlg->Combo1);
        // The editable combo may hand its focus to its inner line edit, hence the ancestor check
        // above; each Tab must land exactly on the next widget in this list.
        QWidget* expected[] = {dlg->txtUserName, dlg->cmdOK, dlg->cmdCancel};
        for (QWidget* w : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
        }
        // Every typed character shows as "*".
        QTest::keyClicks(dlg->txtUserName, "abc");
        // displayText is what the screen shows, while text() keeps the real characters.
        QCOMPARE(dlg->txtUserName->displayText(), QStringLiteral("***"));
    }

    // An empty port box stops the press before any port work: no port number is set, nothing is
    // opened or written, no message appears, and CommPortNumber keeps the fixture's 1.
    void emptyPortBoxDoesNothing() {
        Login l;
        l.answerAlways(MakeAckFrame());
        l.setPort(QString());
        l.type("abc");
        l.pressOK();
        QVERIFY(l.line.portNumbersSet.isEmpty());
        QCOMPARE(l.line.opens, 0);
        QVERIFY(l.line.written.isEmpty());
        QVERIFY(l.t.dialogs.messages.isEmpty());
        QVERIFY(!l.closed());
        QCOMPARE(l.t.state().CommPortNumber, 1);
    }

    // Each row gives the box text, the port that must be opened (0 for none, with Message1) and
    // CommPortNumber afterwards; the fixture starts at 5, so 5 marks rejected text.
    void portText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");       // the port opened; 0: none, message 1
        QTest::addColumn<int>("commNumber"); // CommPortNumber afterwards (5 before)
        QTest::newRow("2") << "2" << 2 << 2;
        // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("2.5 rounds to even") << "2.5" << 2 << 2;
        QTest::newRow("3.5 rounds to even") << "3.5" << 4 << 4;
        QTest::newRow("blanks around") << " 7 " << 7 << 7;
        // The &H prefix reads the rest as hexadecimal, so 0A opens port 10.
        QTest::newRow("hexadecimal") << "&H0A" << 10 << 10;
        // Text that is not wholly a number is rejected as a whole, not read up to its first
        // non-digit.
        QTest::newRow("COM3 reads as 0") << "COM3" << 0 << 5;
        QTest::newRow("3a is not wholly a number") << "3a" << 0 << 5;
        QTest::newRow("too large for a port") << "99999999999999999999" << 0 << 5;
        QTest::newRow("too small for a port") << "-99999999999999999999" << 0 << 5;
        QTest::newRow("twenty hex digits") << "&HFFFFFFFFFFFFFFFFFFFF" << 0 << 5;
        // 32767 is the largest 16-bit signed value, the type the fixture casts CommPortNumber to;
        // 32768, anything larger and any negative number are refused.
        QTest::newRow("highest port") << "32767" << 32767 << 32767;
        QTest::newRow("one above the highest port") << "32768" << 0 << 5;
        QTest::newRow("negative") << "-2" << 0 << 5;
    }
    // Whether the text is accepted decides everything after it. Accepted text is stored, opened,
    // sent once and acknowledged. Refused text leaves the port untouched and the typed password in
    // place.
    void portText() {
        QFETCH(QString, text);
        QFETCH(int, port);
        QFETCH(int, commNumber);
        Login l(5);
        l.answerAlways(MakeAckFrame());
        l.setPort(text);
        l.type("pw");
        l.pressOK();
        QCOMPARE(l.t.state().CommPortNumber, commNumber);
        // Checked in both branches: no press leaves the line open.
        QVERIFY(!l.line.isOpen);
        if (port > 0) {
            QCOMPARE(l.line.openPort, port);
            QCOMPARE(l.line.writes, QList<QByteArray>{LoginFrame("pw")});
            QVERIFY(l.t.dialogs.messages.isEmpty());
            QVERIFY(l.closed());
            QVERIFY(l.t.state().LoggedIn);
        } else {
            QCOMPARE(l.line.opens, 0);
            QVERIFY(l.line.written.isEmpty());
            QCOMPARE(l.t.dialogs.messages.size(), 1);
            verifyMessage(l.t.dialogs.last(), Message1);
            // The password survives a rejected port, unlike a failed exchange in
            // lastReplyIsJudged, so only the port needs correcting.
            QCOMPARE(l.dlg->txtUserName->text(), QStringLiteral("pw"));
            QVERIFY(!l.closed());
        }
    }

    // With every try refused, each of five presses must send the same frame three times and count
    // one failure.
    void refusedPasswordIsSentThreeTimesAPress() {
        Login l;
        l.answerAlways(MakeNakFrame());
        QString textAtMessage;
        // Records the box's text at the moment the message appears, which proves it was emptied
        // before the message rather than after.
        l.t.dialogs.onMessage = [&](const ShownMessage&) { textAtMessage = l.dlg->txtUserName->text(); };
        for (int press = 1; press <= 5; ++press) {
            // Reset per press, so writes holds only this press's frames.
            l.line.reset();
            l.type("secret");
            l.pressOK();
            QCOMPARE(l.line.writes, QList<QByteArray>(3, LoginFrame("secret")));
            QVERIFY(!l.line.isOpen);
            QCOMPARE(l.dlg->fields().FailCount, press);
            QCOMPARE(l.t.dialogs.messages.size(), press);
            // Presses one to three empty the box and return the focus to it. From the fourth press
            // on, the other message appears and the text stays, so the test clears the box itself
            // before typing again.
            if (press <= 3) {
                // Emptied before the message.
                verifyMessage(l.t.dialogs.last(), Message2);
                QCOMPARE(textAtMessage, QString());
                QCOMPARE(l.dlg->txtUserName->text(), QString());
                QCOMPARE(QApplication::focusWidget(), l.dlg->txtUserName);
            } else {
                verifyMessage(l.t.dialogs.last(), Message3);
                QCOMPARE(l.dlg->txtUserName->text(), QStringLiteral("secret"));
                l.dlg->txtUserName->clear();
            }
            QVERIFY(!l.closed());
        }
        // Five presses times three tries: one clear per try, a count expected to run on across
        // line.reset().
        QCOMPARE(l.line.clears, 15);
        QVERIFY(!l.t.state().LoggedIn);
    }

    // The first reply is neither frame, and the second try is acknowledged, so there is no third
    // try; the box's 4 replaces the fixture's port 3 once accepted.
    void acknowledgeOnTheSecondTryEndsTheTries() {
        Login l(3);
        l.answerInTurn({QByteArray("\x02\x15"), MakeAckFrame()});
        l.setPort("4");
        l.type("abc");
        l.pressOK();
        QCOMPARE(l.line.writes.size(), 2);
        QVERIFY(l.t.dialogs.messages.isEmpty());
        QVERIFY(l.closed());
        QVERIFY(l.t.state().LoggedIn);
        // The three typed letters are padded with blanks to eight characters before being stored.
        QCOMPARE(l.t.state().LoginPassword, QByteArray("abc     "));
        QCOMPARE(l.t.state().CommPortNumber, 4);
        QVERIFY(!l.line.isOpen);
    }

    // Each row gives the replies in turn (missing entries are silence), the expected number of
    // tries, and the message; an empty message means the login succeeds.
    void lastReplyIsJudged_data() {
        QTest::addColumn<QList<QByteArray>>("replies"); // per try; missing ones are silence
        QTest::addColumn<int>("tries");
        QTest::addColumn<QString>("message");
        const QByteArray ack = MakeAckFrame();
        const QByteArray nak = MakeNakFrame();
        QTest::newRow("silence") << QList<QByteArray>{} << 3 << Message1;
        QTest::newRow("one byte") << QList<QByteArray>(3, "\x06") << 3 << Message1;
        // An acknowledge followed by one more byte does not count as an acknowledge: the reply
        // must match as a whole.
        QTest::newRow("acknowledge and one more byte") << QList<QByteArray>(3, ack + 'X') << 3 << Message1;
        QTest::newRow("garbage") << QList<QByteArray>(3, "hello") << 3 << Message1;
        // Only the last try is judged. An early refusal followed by silence reports a line
        // failure, and silence followed by a refusal, in the next row, reports a refusal.
        QTest::newRow("refusal, then silence") << QList<QByteArray>{nak} << 3 << Message1;
        QTest::newRow("silence, then refusal") << QList<QByteArray>{{}, {}, nak} << 3 << Message2;
        // Unrecognised replies do not end the tries, so the acknowledge on the third try still
        // succeeds.
        QTest::newRow("garbage, then acknowledge") << QList<QByteArray>{"xx", "yy", ack} << 3 << QString();
    }
    void lastReplyIsJudged() {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(int, tries);
        QFETCH(QString, message);
        Login l;
        l.answerInTurn(replies);
        l.type("abc");
        l.pressOK();
        QCOMPARE(l.line.writes.size(), tries);
        if (message.isEmpty()) {
            QVERIFY(l.t.dialogs.messages.isEmpty());
            QVERIFY(l.closed());
            QVERIFY(l.t.state().LoggedIn);
            return;
        }
        QCOMPARE(l.t.dialogs.messages.size(), 1);
        verifyMessage(l.t.dialogs.last(), message);
        // After any failed exchange the box is emptied and takes the focus, whichever message is
        // shown.
        QCOMPARE(l.dlg->txtUserName->text(), QString());
        QCOMPARE(QApplication::focusWidget(), l.dlg->txtUserName);
        // Only a refusal on the last try counts as a failed password; line failures leave
        // FailCount at 0.
        QCOMPARE(l.dlg->fields().FailCount, message == Message2 ? 1 : 0);
        QVERIFY(!l.closed());
    }

    // The responder logs the fake clock at each write and never answers, so all three tries run to
    // their full wait.
    void eachTryWaitsMoreThanHalfASecondWithoutWindowEvents() {
        Login l;
        QList<qint64> writtenAt;
        l.line.responder = [&](const QByteArray&) {
            writtenAt << l.t.clock.elapsedMs;
            return QByteArray();
        };
        const int eventsBefore = l.t.clock.processEventsCalls;
        const qint64 start = l.t.clock.elapsedMs;
        l.pressOK();
        QCOMPARE(writtenAt.size(), 3);
        // Each wait exceeds 500 ms on the fake clock, measured between writes and from the last
        // write to the end of the press.
        QVERIFY(writtenAt[1] - writtenAt[0] > 500);
        QVERIFY(writtenAt[2] - writtenAt[1] > 500);
        QVERIFY(l.t.clock.elapsedMs - writtenAt[2] > 500);
        // Not much more than the three waits either.
        QVERIFY(l.t.clock.elapsedMs - start < 1700);
        // An unchanged processEventsCalls shows that the waits poll without handing control to the
        // event loop, so the window does not respond during a press.
        QCOMPARE(l.t.clock.processEventsCalls, eventsBefore);
    }

    // The fake clock starts 200 ms before midnight, so the first wait crosses the day boundary;
    // the press must still finish within 1200 ms.
    void acrossMidnightTheWaitStillEnds() {
        Login l;
        l.t.clock.start = QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59, 800));
        l.answerInTurn({{}, MakeAckFrame()});
        l.pressOK();
        QCOMPARE(l.line.writes.size(), 2);
        QVERIFY(l.closed());
        QVERIFY(l.t.clock.elapsedMs < 1200);
    }

    // No key is typed, so the empty password goes out as eight blanks and is stored that way too.
    void emptyPasswordIsSentAsEightBlanks() {
        Login l;
        l.answerAlways(MakeAckFrame());
        l.pressOK();
        QCOMPARE(l.line.writes.value(0), QByteArray::fromHex("02502020202020202020" "0d7d03"));
        QCOMPARE(l.t.state().LoginPassword, QByteArray(8, ' '));
        QVERIFY(l.t.state().LoggedIn);
    }

    // Only letters and digits get in, and the box stops at eight characters; any other key beeps
    // and is dropped.
    void keyFilterLetsEightLettersOrDigitsIn() {
        Login l;
        QLineEdit* box = l.dlg->txtUserName;
        l.type("ab!c D-1");
        QCOMPARE(box->text(), QStringLiteral("abcD1"));
        // Three beeps: one each for the !, the space and the -.
        QCOMPARE(l.t.dialogs.beeps, 3);
        l.type("234");
        QCOMPARE(box->text(), QStringLiteral("abcD1234"));
        l.type("5");
        QCOMPARE(box->text(), QStringLiteral("abcD1234"));
        QCOMPARE(l.t.dialogs.beeps, 4);
        // Backspace always works, then one more fits again.
        QTest::keyClick(box, Qt::Key_Backspace);
        // After a Backspace the length is seven again, so one more letter fits without a beep.
        l.type("x");
        QCOMPARE(box->text(), QStringLiteral("abcD123x"));
        QCOMPARE(l.t.dialogs.beeps, 4);
    }

    // A mouse click while the box holds exactly eight characters grants room for a ninth; a click
    // at seven grants nothing.
    void aClickOnEightCharactersLetsOneMoreIn() {
        Login l;
        QLineEdit* box = l.dlg->txtUserName;
        // A click while the box holds fewer than 8 gives no permit.
        l.type("1234567");
        QTest::mouseClick(box, Qt::LeftButton);
        l.type("89");
        QCOMPARE(box->text(), QStringLiteral("12345678"));
        // The 9 after 12345678 is refused, since the earlier click at seven characters gave no
        // permit.
        QCOMPARE(l.t.dialogs.beeps, 1);
        QTest::mouseClick(box, Qt::LeftButton);
        l.type("9");
        // The click at eight allowed exactly one more character; the 0 after it is refused with
        // the second beep.
        QCOMPARE(box->text(), QStringLiteral("123456789"));
        l.type("0");
        QCOMPARE(box->text(), QStringLiteral("123456789"));
        QCOMPARE(l.t.dialogs.beeps, 2);
    }

    // The filter acts only on typed keys. Text inserted into the line edit bypasses it, keeps its
    // dash, and is neither padded nor cut to eight.
    void pastedTextIsNotFiltered() {
        Login l;
        l.answerAlways(MakeAckFrame());
        // A paste goes through the box's own editing, not through typed keys.
        l.dlg->txtUserName->insert(QStringLiteral("abc-defgh12"));
        QCOMPARE(l.t.dialogs.beeps, 0);
        l.pressOK();
        QCOMPARE(l.line.writes.value(0), LoginFrame("abc-defgh12"));
        // Sixteen bytes are the eleven password characters plus five more; the same five turn
        // eight blanks into the thirteen-byte frame in emptyPasswordIsSentAsEightBlanks.
        QCOMPARE(l.line.writes.value(0).size(), 16);
        QCOMPARE(l.t.state().LoginPassword, QByteArray("abc-defgh12"));
    }

    // Each row picks a line fault: the open fails as in use, the open fails as missing, or the
    // first write fails.
    void portFailures_data() {
        QTest::addColumn<int>("failure"); // 0: in use, 1: missing, 2: the write fails
        QTest::newRow("in use") << 0;
        QTest::newRow("missing") << 1;
        QTest::newRow("write fails") << 2;
    }
    void portFailures() {
        QFETCH(int, failure);
        Login l;
        l.answerAlways(MakeNakFrame());
        l.type("secret");
        // One refused press first sets FailCount to 1, so the checks below can show that a line
        // failure leaves it there.
        l.pressOK(); // one refused press first
        l.t.dialogs.messages.clear();
        if (failure == 0) l.line.openFails = SerialError::Kind::InUse;
        if (failure == 1) l.line.openFails = SerialError::Kind::NotFound;
        if (failure == 2) l.line.failWritesAfter = 0;
        l.type("again");
        l.setPort("6");
        l.pressOK();
        QCOMPARE(l.t.dialogs.messages.size(), 1);
        // A line failure shows the same message as unreadable port text, but the typed password is
        // kept.
        verifyMessage(l.t.dialogs.last(), Message1);
        QVERIFY(!l.line.isOpen);
        QCOMPARE(l.dlg->txtUserName->text(), QStringLiteral("again"));
        QCOMPARE(l.dlg->fields().FailCount, 1);
        // The new port 6 is stored even though opening it failed, unlike text that does not read
        // as a port in portText.
        QCOMPARE(l.t.state().CommPortNumber, 6);
        QVERIFY(!l.closed());
    }

    // Each row closes the dialog a different way, after one refused press.
    void closingWithoutAcknowledge_data() {
        QTest::addColumn<int>("how"); // 0: close button, 1: Cancel, 2: Esc, 3: Esc in the port box
        QTest::newRow("close button") << 0;
        QTest::newRow("Cancel") << 1;
        QTest::newRow("Esc") << 2;
        QTest::newRow("Esc in the port box, where the dialog opens") << 3;
    }
    void closingWithoutAcknowledge() {
        QFETCH(int, how);
        Login l;
        l.answerAlways(MakeNakFrame());
        l.type("secret");
        l.pressOK();
        if (how == 0) l.dlg->close();
        if (how == 1) QTest::mouseClick(l.dlg->cmdCancel, Qt::LeftButton);
        if (how == 2) QTest::keyClick(l.dlg->txtUserName, Qt::Key_Escape);
        if (how == 3) QTest::keyClick(l.dlg->Combo1->lineEdit(), Qt::Key_Escape);
        // Every route must close the dialog, leave LoggedIn false, and unload the form from the
        // registry.
        QVERIFY(l.closed());
        QVERIFY(!l.t.state().LoggedIn);
        QVERIFY(!l.t.app().forms.isLoaded(QStringLiteral("frmPword")));
    }

    void enterPressesOK_data() {
        QTest::addColumn<bool>("inPortBox");
        QTest::addColumn<bool>("acknowledged");
        QTest::newRow("password box") << false << true;
        QTest::newRow("port box, where the dialog opens") << true << true;
        QTest::newRow("password box, refused") << false << false;
        QTest::newRow("port box, refused") << true << false;
    }
    // Return acts as OK from either box and never beeps through the key filter; a refused press
    // still makes all three tries.
    void enterPressesOK() {
        QFETCH(bool, inPortBox);
        QFETCH(bool, acknowledged);
        Login l;
        l.answerAlways(acknowledged ? MakeAckFrame() : MakeNakFrame());
        l.type("abc");
        // The port box is an editable combo, so the key goes to its inner line edit.
        QWidget* target = inPortBox ? static_cast<QWidget*>(l.dlg->Combo1->lineEdit()) : l.dlg->txtUserName;
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(l.t.dialogs.beeps, 0);
        if (acknowledged) {
            QCOMPARE(l.line.writes.size(), 1);
            QVERIFY(l.closed());
            QVERIFY(l.t.state().LoggedIn);
            return;
        }
        // One press: three tries, one refusal counted, one message.
        QCOMPARE(l.line.writes.size(), 3);
        QCOMPARE(l.dlg->fields().FailCount, 1);
        QCOMPARE(l.t.dialogs.texts(), QStringList{Message2});
        QVERIFY(!l.closed());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
