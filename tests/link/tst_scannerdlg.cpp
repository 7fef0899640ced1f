// The Upload page's three dialogs: password change, clock stamps and clock setting, machine ID.
#include "Clock.h"
#include "Exchange.h"
#include "FakeSerialPort.h"
#include "Frames.h"
#include "LinkForms.h"
#include "PortMap.h"
#include "Simulator.h"
#include "TestApp.h"
#include "UploadConversion.h"
#include "frmChangePwd.h"
#include "frmDownLoad.h"
#include "frmEnaDisMID.h"
#include "frmEnaDisRTC.h"
#include "tst_upload_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace hvx;
using namespace hvx::test;

namespace {

// Shown for every password refusal, whether decided in the dialog or by the scanner, with an
// Information icon and no title.
const QString kInvalidPassword = QStringLiteral("Invalid password.  Try again. ");
// Shown when the password change gets no usable answer, silence or a single byte; the dialog then
// closes.
const QString kPwdNoAnswer = QStringLiteral(" Communications failed to establish. \r\n"
                                            "Check physical connections and\r\n"
                                            "make sure reader is powered up.");
// The clock dialog's "no answer" is the Upload page's own text.
const QString& kRtcNoAnswer = LinkFailed;
// kStamped confirms an Enable and kNotStamped a Disable; both carry kRtcTitle.
const QString kStamped = QStringLiteral("Record to be timestamped  ");
const QString kNotStamped = QStringLiteral("Record not to be timestamped. ");
const QString kRtcTitle = QStringLiteral(" Enable RTC Confirmation");

// The command letter of a frame sent with an eight-character password.
char letterOf(const QByteArray& frame) { return frame.size() > 9 ? frame.at(9) : '\0'; }

// Picks the port source for Rig: Scripted uses the fake factory on COM 3, while Simulator passes
// none and uses COM 1.
enum class Line { Scripted, Simulator };

// A logged-in Halvex: on COM 3 with a scripted serial line, or on COM 1 with real ports that
// reach the simulator.
struct Rig {
    // Built in both modes, but passed to TestApp only for Scripted.
    FakeSerialPortFactory ports;
    TestApp t;
    // Filled only by the responder that scanner() installs, so a test reading it must call
    // scanner() first.
    QList<qint64> writeTimes; // the fake clock at each write, in ms

    // The state is set as after a successful login: both reply frames seeded, LoggedIn true, and
    // the port this mode expects.
    explicit Rig(Line kind = Line::Scripted) : t(kind == Line::Scripted ? &ports : nullptr) {
        // The simulator answers in real time: let a little pass at each poll.
        t.clock.realSleepMs = kind == Line::Scripted ? 0 : 5;
        AppState& s = t.state();
        s.AckFrame = MakeAckFrame();
        s.NakFrame = MakeNakFrame();
        s.CommPortNumber = kind == Line::Scripted ? 3 : 1;
        s.LoggedIn = true;
        registerLinkForms(t.app().forms);
    }
    FakeLine& line() { return *ports.line; }

    // A line that fails: at the open, at the port number, or at the first write beyond
    // `writesUpTo` bytes.
    void breakLine(const QString& fault, int writesUpTo = 0) {
        // Each fault matches one row name, and an unknown name changes nothing; writesUpTo matters
        // only for the write fault, where 0 fails the very first write.
        if (fault == "in use") line().openFails = SerialError::Kind::InUse;
        if (fault == "missing") line().openFails = SerialError::Kind::NotFound;
        // Port 0 is a number the line refuses, so the failure comes from setting the port rather
        // than from opening it.
        if (fault == "number") t.state().CommPortNumber = 0;
        if (fault == "write") line().failWritesAfter = writesUpTo;
    }
    // Undoes every fault breakLine can set and puts back the Scripted port, so a second press
    // inside the same dialog finds a working line.
    void mendLine() {
        line().openFails.reset();
        line().failWritesAfter = -1;
        t.state().CommPortNumber = 3;
    }
    AppState& state() { return t.state(); }
    QString stored(const QString& key) const { return t.store.values.value(QStringLiteral("Halvex/Data/") + key); }

    // `answer` gets each frame as it is written; what it returns is what the scanner sends back.
    void scanner(std::function<QByteArray(const QByteArray&)> answer) {
        // The fake clock's reading is logged before the answer is computed, which gives each write
        // its time.
        line().responder = [this, answer](const QByteArray& pending) {
            writeTimes << t.clock.elapsedMs;
            const QByteArray reply = answer(pending);
            // The pending bytes are dropped after each answer, so the next call to answer sees
            // only the next frame.
            line().pending.clear();
            return reply;
        };
    }

    template <class T> T* open(const char* name) { return t.app().forms.get<T>(QString::fromLatin1(name)); }

    // The next time the Upload page opens the dialog `name`, `act` runs inside it (and a dialog
    // still open afterwards is cancelled).
    template <class T> void actIn(const char* name, std::function<void(T*)> act) {
        // Registers a factory under the dialog's name, so the page's next request gets a new T.
        // The zero-delay timer fires only once an event loop runs, which here is the page's modal
        // exec, so act runs inside the shown dialog. A dialog that act leaves open is rejected, so
        // that exec returns.
        t.app().forms.registerForm(QString::fromLatin1(name), [act] {
            auto* d = new T();
            QTimer::singleShot(0, d, [d, act] {
                QApplication::setActiveWindow(d);
                act(d);
                if (d->isVisible() && !d->isUnloaded()) d->reject();
            });
            return d;
        });
    }

    // The Upload page, loaded (it reads the options from the store) and activated.
    frmDownLoad* openPage() {
        auto* page = open<frmDownLoad>("frmDownLoad");
        // Called directly because the page is never shown, so no activation would run it.
        page->Form_Activate();
        return page;
    }
    // Shows the dialog modally, as the Upload page does, and runs `act` inside it. True when the
    // dialog was still open afterwards (it is closed then).
    static bool runModal(Form* dialog, const std::function<void()>& act) {
        // The timer fires from inside exec's own loop, so act runs with the dialog modal and
        // active, as a user would find it.
        bool stillOpen = false;
        // act may unload and delete the dialog; the QPointer is null then, so the checks after act
        // skip a deleted object.
        QPointer<Form> guard(dialog);
        QTimer::singleShot(0, dialog, [&] {
            QApplication::setActiveWindow(dialog);
            act();
            stillOpen = guard && guard->isVisible() && !guard->isUnloaded();
            // reject ends exec, so a dialog left open still lets runModal return, reporting true.
            if (stillOpen) guard->reject();
        });
        dialog->exec();
        return stillOpen;
    }
};

void typeInto(QLineEdit* box, const QString& keys) {
    // TabFocusReason gives the box the focus as a Tab would, so each box's focus handling runs
    // before its keys; for the new-password box, that handling is the check of the current
    // password.
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, keys);
}

// Types the three passwords as a user would: each box takes the focus before its keys.
void fillPasswords(frmChangePwd* d, const QString& current, const QString& fresh, const QString& confirm) {
    // Order matters: the confirmation box is enabled only after the new-password box has taken the
    // focus with the right current password.
    typeInto(d->txtCurrentPwd, current);
    typeInto(d->txtNewPwd, fresh);
    typeInto(d->txtConfirmNewPwd, confirm);
}

// Sends one frame to the simulator on COM 1 outside the program and returns its answer.
// True when another window could open COM 1 now, so nothing holds the port.
bool portIsFree() {
    // Opens COM 1 through a real serial port outside the app; a SerialError from setting the
    // number or opening means something still holds the port.
    auto port = makeQtSerialPort(PortMap());
    try {
        port->setPortNumber(1);
        port->open();
    } catch (const SerialError&) {
        return false;
    }
    return true;
}

// Queries the simulator on COM 1 directly with the system clock instead of the fake one: it sends
// the frame, waits in blocking mode for replySize bytes, then returns whatever has arrived.
QByteArray askScanner(const QByteArray& frame, int replySize) {
    SystemClock clock;
    auto port = makeQtSerialPort(PortMap());
    Exchange ex(*port, clock);
    ex.open(1);
    ex.send(frame);
    ex.waitForBytes(replySize, 5, Exchange::Blocking);
    return ex.readAll();
}

} // namespace

class TestScannerDialogs : public QObject {
    Q_OBJECT
private slots:
    // ---- Window set-up shared by the three dialogs ----

    void captionsAndTabOrder_data() {
        // Each row names a dialog, its exact caption, and its tab stops in focus-chain order,
        // starting from the stop the walk begins at.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("tabOrder");
        QTest::newRow("password") << "frmChangePwd" << "Change  Password"
                                  << QStringList{"txtConfirmNewPwd", "txtCurrentPwd", "cmdOK", "cmdCancel",
                                                 "txtNewPwd"};
        QTest::newRow("clock") << "frmEnaDisRTC" << "     HVX Utility: Enable/Disable RTC"
                               << QStringList{"optDisable", "optEnable", "chkSyncUpHostTime", "cmdOK", "cmdCancel"};
        QTest::newRow("machine ID") << "frmEnaDisMID"
                                    << "     HVX Utility: Enable/Disable Download Data With Machine ID"
                                    << QStringList{"optDisable", "optEnable", "cmdOK", "cmdCancel"};
    }
    void captionsAndTabOrder() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, tabOrder);
        Rig r;
        Form* d = r.t.app().forms.get(name);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), caption);
        QVERIFY(d->isModal());
        // The Tab key's round, from the first stop on.
        QStringList round;
        // The walk starts at the listed first stop and follows nextInFocusChain, keeping only
        // widgets that take Tab focus, until it comes back to that stop.
        QWidget* w = d->findChild<QWidget*>(tabOrder.first());
        QVERIFY(w);
        do {
            if (w->focusPolicy() & Qt::TabFocus) round << w->objectName();
            w = w->nextInFocusChain();
        } while (w->objectName() != tabOrder.first());
        QCOMPARE(round, tabOrder);
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        QVERIFY(ok->isDefault());
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
    }

    void escapeAndCancelCloseWithoutChanges_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byEscape");
        // Two rows per dialog, Cancel and Esc, each named after its dialog.
        for (const char* name : {"frmChangePwd", "frmEnaDisRTC", "frmEnaDisMID"}) {
            QTest::addRow("%s Cancel", name) << name << false;
            QTest::addRow("%s Esc", name) << name << true;
        }
    }
    void escapeAndCancelCloseWithoutChanges() {
        QFETCH(QString, name);
        QFETCH(bool, byEscape);
        Rig r;
        r.state().LoginPassword = "abc     ";
        Form* d = r.t.app().forms.get(name);
        const bool stillOpen = Rig::runModal(d, [&] {
            // Change what the dialog offers first: none of it may stick.
            if (auto* enable = d->findChild<QRadioButton*>(QStringLiteral("optEnable"))) enable->setChecked(true);
            // Only the password dialog has txtCurrentPwd, and only the other two have optEnable;
            // findChild returns null for the rest, so each step applies where it fits.
            if (auto* box = d->findChild<QLineEdit*>(QStringLiteral("txtCurrentPwd"))) typeInto(box, "abc");
            if (byEscape)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
            else
                d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        // The dialog closed and unloaded, and nothing reached the line, the store or the state: no
        // message, no frame, no saved option, both flags off, and the password as before.
        QVERIFY(!stillOpen);
        QVERIFY(!r.t.app().forms.isLoaded(name));
        QVERIFY(r.t.dialogs.messages.isEmpty());
        QVERIFY(r.line().written.isEmpty());
        QVERIFY(r.t.store.values.isEmpty());
        QVERIFY(!r.state().RtcStampEnabled);
        QVERIFY(!r.state().MachineIdEnabled);
        QCOMPARE(r.state().LoginPassword, QByteArray("abc     "));
    }

    // ---- Change password ----

    void passwordChangeAcknowledgedCarriesNewPassword() {
        // LoginPassword holds eight characters padded with a blank, as it is stored after login.
        Rig r;
        r.state().LoginPassword = "Secret1 ";
        r.state().BusyGuard = 7; // left over: opening the dialog clears it
        // letterOf reads the command letter that follows the start byte and the eight-character
        // password; only change frames, letter C, are acknowledged.
        r.scanner([](const QByteArray& f) { return letterOf(f) == 'C' ? MakeAckFrame() : QByteArray(); });
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        QCOMPARE(r.state().BusyGuard, 0);
        bool openAtMessage = true;
        // Records whether the dialog was still visible when its confirmation appeared; it must
        // already be gone.
        r.t.dialogs.onMessage = [&](const ShownMessage&) { openAtMessage = d->isVisible(); };

        const bool stillOpen = Rig::runModal(d, [&] {
            QCOMPARE(QApplication::focusWidget(), d->txtCurrentPwd);
            fillPasswords(d, "Secret1", "Neu2", "Neu2");
            QVERIFY(d->txtConfirmNewPwd->isEnabled());
            QTest::keyClick(d->txtConfirmNewPwd, Qt::Key_Return); // Enter is OK
        });

        QVERIFY(!stillOpen);
        QCOMPARE(r.line().writes.size(), 1);
        // The frame carries the current and the new password, each padded to eight characters.
        QCOMPARE(r.line().writes[0], ChangePasswordFrame("Secret1 ", "Neu2    "));
        QCOMPARE(r.line().openPort, 3);
        QVERIFY(!r.line().isOpen);
        QCOMPARE(r.state().LoginPassword, QByteArray("Neu2    "));
        QCOMPARE(r.t.dialogs.messages.size(), 1);
        QCOMPARE(r.t.dialogs.last().text, QStringLiteral("Your password has been changed. "));
        QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
        QCOMPARE(r.t.dialogs.last().title, QStringLiteral("Change  Password Confirmation"));
        QVERIFY(!openAtMessage);
        QCOMPARE(r.state().BusyGuard, 0);
        QVERIFY(r.t.dialogs.beeps == 0);

        // The next frame, the clock dialog's, carries the new password.
        r.t.dialogs.onMessage = nullptr;
        // The earlier recordings are cleared. A refusal is enough here, because a refused
        // set-clock frame still completes the dialog, as setClockNotAcknowledged shows.
        r.line().reset();
        r.scanner([](const QByteArray&) { return MakeNakFrame(); });
        auto* clock = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        Rig::runModal(clock, [&] {
            clock->optEnable->setChecked(true);
            clock->chkSyncUpHostTime->setChecked(true);
            clock->cmdOK->click();
        });
        QCOMPARE(r.line().writes.size(), 1);
        // Bytes 1 to 9 are the new eight-character password followed by the letter T.
        QCOMPARE(r.line().writes[0].mid(1, 9), QByteArray("Neu2    T"));
    }

    // Empty new and confirmation boxes agree, so the change goes through to eight blanks.
    void emptyBoxesChangeToTheEmptyPassword() {
        Rig r;
        r.state().LoginPassword = "pw1     ";
        r.scanner([](const QByteArray&) { return MakeAckFrame(); });
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        Rig::runModal(d, [&] {
            fillPasswords(d, "pw1", "", "");
            d->cmdOK->click();
        });
        QCOMPARE(r.line().writes.value(0), ChangePasswordFrame("pw1", QByteArray(8, ' ')));
        QCOMPARE(r.state().LoginPassword, QByteArray(8, ' '));
    }

    // Each row gives a reason for refusal, the frames that reach the line, the least time from the
    // press to the message, and BusyGuard as seen while the message is up; that last value tells
    // the failing branches apart.
    void refusalsEmptyTheBoxes_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("scannerRefuses");
        QTest::addColumn<int>("framesSent");
        QTest::addColumn<int>("pauseMs");      // at least this long from the press to the message
        QTest::addColumn<int>("guardAtMessage"); // BusyGuard while the message is up
        QTest::newRow("wrong current") << "Secret2" << "new1" << "new1" << false << 0 << 400 << 1;
        // The current password is compared with case, so SECRET1 does not match Secret1.
        QTest::newRow("current in other case") << "SECRET1" << "new1" << "new1" << false << 0 << 400 << 1;
        QTest::newRow("new entries differ") << "Secret1" << "new1" << "new2" << false << 0 << 500 << 2;
        QTest::newRow("new entries differ in case only") << "Secret1" << "abcD" << "abcd" << false << 0 << 500 << 2;
        QTest::newRow("confirmation missing") << "Secret1" << "new1" << "" << false << 0 << 500 << 2;
        // Only the scanner's refusal sends a frame, since the local checks above stop before the
        // line is touched; its pause is the longest, at least 1300 ms, with BusyGuard at 10 during
        // the message.
        QTest::newRow("scanner refuses") << "Secret1" << "new1" << "new1" << true << 1 << 1000 + 300 << 10;
    }
    void refusalsEmptyTheBoxes() {
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(bool, scannerRefuses);
        QFETCH(int, framesSent);
        QFETCH(int, pauseMs);
        QFETCH(int, guardAtMessage);
        Rig r;
        r.state().LoginPassword = "Secret1 ";
        r.scanner([&](const QByteArray&) { return scannerRefuses ? MakeNakFrame() : MakeAckFrame(); });
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        qint64 pressedAt = -1, shownAt = -1;
        int guard = -1;
        r.t.dialogs.onMessage = [&](const ShownMessage&) {
            shownAt = r.t.clock.elapsedMs;
            guard = r.state().BusyGuard;
        };
        const bool stillOpen = Rig::runModal(d, [&] {
            typeInto(d->txtCurrentPwd, current);
            // Straight to OK: the new-password box's own check is not what is tested here.
            d->txtNewPwd->setText(fresh);
            d->txtConfirmNewPwd->setText(confirm);
            // Taken just before the press, so shownAt minus pressedAt covers every pause the press
            // makes before its message.
            pressedAt = r.t.clock.elapsedMs;
            d->cmdOK->click();
            // All three boxes are empty and the focus is back on the current box before runModal
            // rejects the dialog.
            QVERIFY(d->txtCurrentPwd->text().isEmpty());
            QVERIFY(d->txtNewPwd->text().isEmpty());
            QVERIFY(d->txtConfirmNewPwd->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), d->txtCurrentPwd);
        });
        // A refusal keeps the dialog open, so runModal had to close it.
        QVERIFY(stillOpen);
        QCOMPARE(r.line().writes.size(), framesSent);
        QCOMPARE(r.t.dialogs.texts(), QStringList{kInvalidPassword});
        QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
        QCOMPARE(r.t.dialogs.last().title, QString());
        QVERIFY2(shownAt - pressedAt >= pauseMs, qPrintable(QString::number(shownAt - pressedAt)));
        QCOMPARE(guard, guardAtMessage);
        // BusyGuard returns to 0 once the press ends, whatever value its branch used while the
        // message was up.
        QCOMPARE(r.state().BusyGuard, 0);
        QCOMPARE(r.state().LoginPassword, QByteArray("Secret1 "));
        QVERIFY(!r.line().isOpen);
    }

    // Only silence or a single byte counts as no answer; longer replies that are neither exact
    // frame end the press with no message and the boxes untouched.
    void passwordReplyOutcomes_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("silent") << QByteArray() << true << QStringList{kPwdNoAnswer};
        QTest::newRow("one byte") << QByteArray("\x06") << true << QStringList{kPwdNoAnswer};
        // An acknowledge followed by one more byte is not an acknowledge: the password stays as it
        // was and the dialog stays open.
        QTest::newRow("acknowledge and more") << MakeAckFrame() + '\x03' << false << QStringList{};
        QTest::newRow("refusal and more") << QByteArray("x") + MakeNakFrame() << false << QStringList{};
        QTest::newRow("garbage") << QByteArray("\x02??\r") << false << QStringList{};
    }
    void passwordReplyOutcomes() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, closes);
        QFETCH(QStringList, messages);
        Rig r;
        r.state().LoginPassword = "Secret1 ";
        r.scanner([&](const QByteArray&) { return reply; });
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        const bool stillOpen = Rig::runModal(d, [&] {
            fillPasswords(d, "Secret1", "new1", "new1");
            d->cmdOK->click();
            // The boxes keep what was typed in the rows where the dialog stays open.
            if (!closes) {
                QCOMPARE(d->txtCurrentPwd->text(), QStringLiteral("Secret1"));
                QCOMPARE(d->txtNewPwd->text(), QStringLiteral("new1"));
                QCOMPARE(d->txtConfirmNewPwd->text(), QStringLiteral("new1"));
            }
        });
        QCOMPARE(stillOpen, !closes);
        QCOMPARE(r.t.dialogs.texts(), messages);
        for (const auto& m : r.t.dialogs.messages) {
            QCOMPARE(m.icon, MsgIcon::Information);
            QCOMPARE(m.title, QString());
        }
        // One frame in every row: any reply, or none, ends the exchange without a second try.
        QCOMPARE(r.line().writes.size(), 1);
        QCOMPARE(r.state().LoginPassword, QByteArray("Secret1 "));
        QCOMPARE(r.state().BusyGuard, 0);
        QVERIFY(!r.line().isOpen);
    }

    // Each row breaks the line in one way before the press: the open fails as in use or missing,
    // the port number is refused, or the first write fails.
    void passwordLineFailuresKeepTheDialog_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("port in use") << "in use";
        QTest::newRow("port missing") << "missing";
        QTest::newRow("port number rejected") << "number";
        QTest::newRow("write fails") << "write";
    }
    void passwordLineFailuresKeepTheDialog() {
        QFETCH(QString, fault);
        Rig r;
        r.state().LoginPassword = "Secret1 ";
        r.scanner([](const QByteArray&) { return MakeAckFrame(); });
        r.breakLine(fault);
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        const bool stillOpen = Rig::runModal(d, [&] {
            fillPasswords(d, "Secret1", "new1", "new1");
            // The failed press shows nothing and keeps the boxes, which lets the second press
            // below reuse them.
            d->cmdOK->click();
            QCOMPARE(d->txtCurrentPwd->text(), QStringLiteral("Secret1"));
            QCOMPARE(d->txtNewPwd->text(), QStringLiteral("new1"));
            // The failure is over: a working line lets the next press through.
            r.mendLine();
            d->cmdOK->click();
        });
        QVERIFY(!stillOpen);
        // The single message is the confirmation of the second press; the line failure added none.
        QVERIFY(r.t.dialogs.messages.size() == 1);
        QCOMPARE(r.t.dialogs.last().title, QStringLiteral("Change  Password Confirmation"));
        QCOMPARE(r.state().LoginPassword, QByteArray("new1    "));
        QCOMPARE(r.state().BusyGuard, 0);
        QVERIFY(!r.line().isOpen);
    }

    // The timer fires during the first press's read pause, which processes events. The second
    // click finds the exchange busy and returns, so there is only one open, one frame and one
    // confirmation.
    void secondPressDuringExchangeDoesNothing() {
        Rig r;
        r.state().LoginPassword = "Secret1 ";
        r.scanner([](const QByteArray&) { return MakeAckFrame(); });
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        Rig::runModal(d, [&] {
            fillPasswords(d, "Secret1", "new1", "new1");
            // Runs at the first read's pause, while BusyGuard is still 1.
            QTimer::singleShot(0, d, [d] { d->cmdOK->click(); });
            d->cmdOK->click();
        });
        QCOMPARE(r.line().opens, 1);
        QCOMPARE(r.line().writes.size(), 1);
        QCOMPARE(r.t.dialogs.messages.size(), 1);
    }

    // A BusyGuard of 2 set from outside makes OK return at once: no check of the wrong current
    // password, no message, and the guard left as it was.
    void busyPageBlocksOK() {
        Rig r;
        r.state().LoginPassword = "Secret1 ";
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        const bool stillOpen = Rig::runModal(d, [&] {
            d->txtCurrentPwd->setText("wrong");
            d->txtNewPwd->setText("a");
            r.state().BusyGuard = 2;
            d->cmdOK->click();
        });
        QVERIFY(stillOpen);
        QVERIFY(r.t.dialogs.messages.isEmpty());
        QCOMPARE(r.state().BusyGuard, 2);
    }

    // The check runs when the new-password box takes the focus, comparing the current box with the
    // stored password.
    void newPasswordBoxChecksTheCurrentOne_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "Secret1" << true;
        QTest::newRow("wrong") << "Secret9" << false;
        // An empty current box does not match a stored password that is not all blanks.
        QTest::newRow("empty against a password") << "" << false;
    }
    void newPasswordBoxChecksTheCurrentOne() {
        QFETCH(QString, current);
        QFETCH(bool, accepted);
        Rig r;
        r.state().LoginPassword = "Secret1 ";
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        qint64 focusedAt = -1, shownAt = -1;
        r.t.dialogs.onMessage = [&](const ShownMessage&) { shownAt = r.t.clock.elapsedMs; };
        Rig::runModal(d, [&] {
            typeInto(d->txtCurrentPwd, current);
            focusedAt = r.t.clock.elapsedMs;
            // The click moves the focus into the new box, which runs the check.
            QTest::mouseClick(d->txtNewPwd, Qt::LeftButton);
            QCOMPARE(d->txtConfirmNewPwd->isEnabled(), accepted);
            QVERIFY(d->txtNewPwd->isEnabled());
            if (accepted) {
                QCOMPARE(QApplication::focusWidget(), d->txtNewPwd);
                QCOMPARE(d->txtCurrentPwd->text(), current);
            } else {
                // A wrong entry empties the current box and sends the focus back to it, leaving
                // the confirmation box disabled.
                QCOMPARE(QApplication::focusWidget(), d->txtCurrentPwd);
                QVERIFY(d->txtCurrentPwd->text().isEmpty());
            }
        });
        if (accepted) {
            QVERIFY(r.t.dialogs.messages.isEmpty());
        } else {
            QCOMPARE(r.t.dialogs.texts(), QStringList{kInvalidPassword});
            // The message comes at least 300 ms after the focus moved.
            QVERIFY(shownAt - focusedAt >= 300);
        }
        QVERIFY(r.line().written.isEmpty());
    }

    void emptyCurrentMatchesTheEmptyPassword() {
        Rig r; // LoginPassword is eight blanks before any change
        r.scanner([](const QByteArray&) { return MakeAckFrame(); });
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        Rig::runModal(d, [&] {
            // With the current box left empty, the eight stored blanks count as a match, and the
            // confirmation box is enabled.
            QTest::mouseClick(d->txtNewPwd, Qt::LeftButton);
            QVERIFY(d->txtConfirmNewPwd->isEnabled());
            QTest::keyClicks(d->txtNewPwd, "first1");
            typeInto(d->txtConfirmNewPwd, "first1");
            d->cmdOK->click();
        });
        QCOMPARE(r.line().writes.value(0), ChangePasswordFrame(QByteArray(), "first1"));
        // The new password is padded to eight characters when stored.
        QCOMPARE(r.state().LoginPassword, QByteArray("first1  "));
    }

    // The same key filter serves all three boxes.
    void passwordKeysAreFiltered_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("current") << "txtCurrentPwd";
        QTest::newRow("new") << "txtNewPwd";
        QTest::newRow("confirmation") << "txtConfirmNewPwd";
    }
    void passwordKeysAreFiltered() {
        QFETCH(QString, box);
        Rig r;
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        auto* b = d->findChild<QLineEdit*>(box);
        // Enabled by hand because the confirmation box starts disabled and would ignore the keys.
        b->setEnabled(true);
        QCOMPARE(b->echoMode(), QLineEdit::Password); // never shown in clear

        QTest::keyClicks(b, "a-b c!9Z");
        // Letters and digits pass; the dash, the space and the ! each beep once.
        QCOMPARE(b->text(), QStringLiteral("abc9Z"));
        QCOMPARE(r.t.dialogs.beeps, 3);

        QTest::keyClicks(b, "xyZ01");
        // xyZ fill the box to eight characters, and the 0 and the 1 are refused with two more
        // beeps, five in all.
        QCOMPARE(b->text(), QStringLiteral("abc9ZxyZ")); // a ninth is refused
        QCOMPARE(r.t.dialogs.beeps, 5);
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, "7");
        QCOMPARE(b->text(), QStringLiteral("abc9Zxy7"));

        // Text from outside obeys the same rule as keys.
        b->clear();
        // A paste is checked as a whole. Text with a character other than a letter or digit, or
        // that would pass eight characters, is refused entirely with one beep, whether by Ctrl+V
        // or by paste().
        QApplication::clipboard()->setText(QStringLiteral("ab\"cd"));
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        b->paste();
        QApplication::clipboard()->setText(QStringLiteral("abcdefghi"));
        b->paste();
        // Three refused pastes have left the box empty.
        QVERIFY(b->text().isEmpty());
        QApplication::clipboard()->setText(QStringLiteral("Pass99"));
        b->paste();
        QCOMPARE(b->text(), QStringLiteral("Pass99"));
        // Eight beeps: five from typing plus one for each of the three refused pastes.
        QCOMPARE(r.t.dialogs.beeps, 8);
        // Closed by hand because this test never runs the dialog modally.
        d->close();
    }

    // ---- Clock stamps ----

    void enableWithoutSyncSendsNothing() {
        // Enabling stamps without the sync box needs no exchange: the choice is saved, reported
        // and shown on the page without any port being opened.
        Rig r;
        frmDownLoad* page = r.openPage();
        QVERIFY(!page->Check1->isChecked());
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        bool openAtMessage = true, indicatorAtMessage = false;
        r.t.dialogs.onMessage = [&](const ShownMessage&) {
            openAtMessage = d->isVisible();
            indicatorAtMessage = page->Check1->isChecked();
        };
        const bool stillOpen = Rig::runModal(d, [&] {
            QVERIFY(d->optDisable->isChecked());
            QVERIFY(!d->chkSyncUpHostTime->isEnabled());
            d->optEnable->setChecked(true);
            QVERIFY(d->chkSyncUpHostTime->isEnabled());
            QVERIFY(!d->chkSyncUpHostTime->isChecked());
            d->cmdOK->click();
        });
        QVERIFY(!stillOpen);
        QVERIFY(!openAtMessage);
        QCOMPARE(r.line().opens, 0);
        QVERIFY(r.line().written.isEmpty());
        QCOMPARE(r.t.dialogs.texts(), QStringList{kStamped});
        QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
        QCOMPARE(r.t.dialogs.last().title, kRtcTitle);
        QVERIFY(r.state().RtcStampEnabled);
        QCOMPARE(r.stored("RTC"), QStringLiteral("True"));
        // SyncClockChecked becomes non-zero even though the sync box was left unchecked, which is
        // why the box shows checked when the dialog reopens below.
        QVERIFY(r.state().SyncClockChecked != 0);
        QCOMPARE(r.state().BusyGuard, 0);
        QVERIFY(indicatorAtMessage); // the page shows the option on before the box
        r.t.dialogs.onMessage = nullptr;

        // Next time the option shows on, with the box checked.
        auto* again = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        Rig::runModal(again, [&] {
            QVERIFY(again->optEnable->isChecked());
            QVERIFY(again->chkSyncUpHostTime->isEnabled());
            QVERIFY(again->chkSyncUpHostTime->isChecked());
        });
    }

    // Disabling sends nothing, but waits at least 400 ms with BusyGuard at 2 before the
    // confirmation, and it clears the sync flag.
    void disablePausesThenConfirms() {
        Rig r;
        r.state().RtcStampEnabled = true;
        r.state().SyncClockChecked = 1;
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        qint64 pressedAt = -1, shownAt = -1;
        bool openAtMessage = true;
        int guard = -1;
        r.t.dialogs.onMessage = [&](const ShownMessage&) {
            shownAt = r.t.clock.elapsedMs;
            openAtMessage = d->isVisible();
            guard = r.state().BusyGuard;
        };
        const bool stillOpen = Rig::runModal(d, [&] {
            QVERIFY(d->optEnable->isChecked());
            QVERIFY(d->chkSyncUpHostTime->isChecked());
            d->optDisable->setChecked(true);
            QVERIFY(!d->chkSyncUpHostTime->isEnabled());
            pressedAt = r.t.clock.elapsedMs;
            d->cmdOK->click();
        });
        QVERIFY(!stillOpen);
        QVERIFY(!openAtMessage);
        QVERIFY(shownAt - pressedAt >= 400);
        QCOMPARE(guard, 2);
        QCOMPARE(r.t.dialogs.texts(), QStringList{kNotStamped});
        QCOMPARE(r.t.dialogs.last().title, kRtcTitle);
        QCOMPARE(r.t.dialogs.last().icon, MsgIcon::Information);
        QVERIFY(!r.state().RtcStampEnabled);
        QCOMPARE(r.stored("RTC"), QStringLiteral("False"));
        QCOMPARE(r.state().SyncClockChecked, 0);
        QCOMPARE(r.state().BusyGuard, 0);
        QVERIFY(r.line().written.isEmpty());
        r.t.dialogs.onMessage = nullptr;

        auto* again = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        Rig::runModal(again, [&] {
            QVERIFY(again->optDisable->isChecked());
            QVERIFY(!again->chkSyncUpHostTime->isEnabled());
            QVERIFY(!again->chkSyncUpHostTime->isChecked());
        });
    }

    // Each row sets the read-back's date relative to the PC's date, plus its time fields;
    // confirmed rows end after one read, and the others read once more.
    void clockReadBack_data() {
        QTest::addColumn<int>("dayOffset"); // the read-back's date against the PC's
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("today") << 0 << 10 << 0 << 45 << true;
        QTest::newRow("today at 23:59:58") << 0 << 23 << 59 << 58 << true;
        // 24, 60 and 60 are still accepted; one past any of them counts as a mismatch, as does
        // another date.
        QTest::newRow("limits of the time fields") << 0 << 24 << 60 << 60 << true;
        QTest::newRow("yesterday") << -1 << 23 << 59 << 59 << false;
        // A wrong date, a day back or a year ahead, is a mismatch even with a valid time.
        QTest::newRow("next year") << 365 << 10 << 0 << 0 << false;
        QTest::newRow("hour 25") << 0 << 25 << 0 << 0 << false;
        QTest::newRow("minute 61") << 0 << 10 << 61 << 0 << false;
        QTest::newRow("second 61") << 0 << 10 << 0 << 61 << false;
    }
    void clockReadBack() {
        QFETCH(int, dayOffset);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(bool, confirmed);
        Rig r;
        r.state().LoginPassword = "key4    ";
        // Set-clock frames, letter T, are acknowledged. Every other frame gets a clock reply built
        // for today plus dayOffset, with bytes 3 to 5 overwritten from the row's hour, minute and
        // second.
        r.scanner([&](const QByteArray& f) {
            if (letterOf(f) == 'T') return MakeAckFrame();
            const QDateTime when(r.t.clock.now().date().addDays(dayOffset), QTime(0, 0));
            QByteArray clock = ClockBytes(when);
            clock[3] = static_cast<char>(hour + 0x10);
            clock[4] = static_cast<char>(minute + 0x10);
            clock[5] = static_cast<char>(second + 0x10);
            return ClockReplyFrame(clock);
        });
        frmDownLoad* page = r.openPage();
        bool indicatorAtMessage = false;
        r.t.dialogs.onMessage = [&](const ShownMessage&) { indicatorAtMessage = page->Check1->isChecked(); };
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        QByteArray stamp;
        const bool stillOpen = Rig::runModal(d, [&] {
            d->optEnable->setChecked(true);
            d->chkSyncUpHostTime->setChecked(true);
            // Both the set frame and the read frames must carry this stamp exactly.
            stamp = ClockBytes(r.t.clock.now());
            d->cmdOK->click();
        });
        QVERIFY(!stillOpen);
        const auto& w = r.line().writes;
        // A mismatch costs one more read, not a failure: the message, the saved option and the
        // page indicator come out the same in every row.
        QCOMPARE(w.size(), confirmed ? 2 : 3);
        QCOMPARE(w[0], SetClockFrame("key4", stamp));
        QCOMPARE(w[1], ReadClockFrame("key4", stamp));
        if (!confirmed) QCOMPARE(w[2], ReadClockFrame("key4", stamp));
        QVERIFY2(r.writeTimes[1] - r.writeTimes[0] > 1500, "read back after the reads and a pause of over 1 s");
        QCOMPARE(r.t.dialogs.texts(), QStringList{kStamped});
        QVERIFY(r.state().RtcStampEnabled);
        QCOMPARE(r.stored("RTC"), QStringLiteral("True"));
        QVERIFY(r.state().SyncClockChecked != 0);
        QCOMPARE(r.state().BusyGuard, 0);
        QVERIFY(indicatorAtMessage);
        QVERIFY(!r.line().isOpen);
        QCOMPARE(r.line().openPort, 3);
    }

    // Any reply of two or more bytes counts as answered and enables stamps, whether a refusal,
    // garbage or an acknowledge with an extra byte; silence or a single byte gives the Upload
    // page's no-answer message.
    void setClockNotAcknowledged_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("stamped");
        QTest::newRow("refusal") << MakeNakFrame() << true;
        QTest::newRow("acknowledge and more") << MakeAckFrame() + "x" << true;
        QTest::newRow("garbage") << QByteArray("??") << true;
        QTest::newRow("silent") << QByteArray() << false;
        QTest::newRow("one byte") << QByteArray("\x06") << false;
    }
    void setClockNotAcknowledged() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, stamped);
        Rig r;
        // RTC is stored as False first, so a row that leaves the store untouched still reads False
        // rather than nothing.
        r.t.store.set("Halvex", "Data", "RTC", "False");
        r.scanner([&](const QByteArray&) { return reply; });
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        const bool stillOpen = Rig::runModal(d, [&] {
            d->optEnable->setChecked(true);
            d->chkSyncUpHostTime->setChecked(true);
            d->cmdOK->click();
        });
        QVERIFY(!stillOpen);
        QCOMPARE(r.line().writes.size(), 1); // no read-back
        QCOMPARE(r.t.dialogs.texts(), QStringList{stamped ? kStamped : kRtcNoAnswer});
        QCOMPARE(r.t.dialogs.last().title, stamped ? kRtcTitle : QString());
        QCOMPARE(r.state().RtcStampEnabled, stamped);
        QCOMPARE(r.stored("RTC"), stamped ? QStringLiteral("True") : QStringLiteral("False"));
        QCOMPARE(r.state().SyncClockChecked != 0, stamped);
        QCOMPARE(r.state().BusyGuard, 0);
        QVERIFY(!r.line().isOpen);
    }

    // A read-back cut short fails the press and leaves everything as before; a second OK then runs
    // the whole set and read again.
    void shortReadBackKeepsTheDialog() {
        Rig r;
        int reads = 0;
        r.scanner([&](const QByteArray& f) {
            if (letterOf(f) == 'T') return MakeAckFrame();
            ++reads;
            // First read-back cut short, the next one whole.
            return reads == 1 ? QByteArray("\x02\x1a\x1c\x21\x0d", 5)
                              : ClockReplyFrame(ClockBytes(r.t.clock.now()));
        });
        frmDownLoad* page = r.openPage();
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        const bool stillOpen = Rig::runModal(d, [&] {
            d->optEnable->setChecked(true);
            d->chkSyncUpHostTime->setChecked(true);
            d->cmdOK->click();
            QVERIFY(d->isVisible());
            QCOMPARE(r.t.dialogs.texts(), QStringList{kRtcNoAnswer});
            QCOMPARE(r.t.dialogs.last().title, QString());
            // The wait for the short read-back lasts over three seconds from its frame before the
            // message appears.
            QVERIFY(r.t.clock.elapsedMs - r.writeTimes[1] > 3000);
            QVERIFY(!r.line().isOpen);
            QCOMPARE(r.state().BusyGuard, 0);
            QVERIFY(!r.state().RtcStampEnabled);
            // Nothing was saved: the store holds no RTC key at all.
            QVERIFY(!r.t.store.values.contains("Halvex/Data/RTC"));
            QVERIFY(!page->Check1->isChecked());
            // OK may be pressed again.
            d->cmdOK->click();
        });
        QVERIFY(!stillOpen);
        // Two presses of two frames each, a set and a read for both.
        QCOMPARE(r.line().writes.size(), 4);
        QCOMPARE(r.t.dialogs.texts(), (QStringList{kRtcNoAnswer, kStamped}));
        QVERIFY(r.state().RtcStampEnabled);
    }

    // The pause before the read-back and the wait for it keep the window from responding;
    // only the reads after the set-clock frame let events in.
    void clockPauseAndReadBackBlockTheWindow() {
        Rig r;
        struct Counts {
            int events, pauses;
        };
        QList<Counts> atWrite;
        Counts atMessage{-1, -1};
        r.scanner([&](const QByteArray& f) {
            // Both counters are sampled at each write; a process-events call lets the window
            // respond, while a pause call only waits.
            atWrite << Counts{r.t.clock.processEventsCalls, r.t.clock.pauseCalls};
            return letterOf(f) == 'T' ? MakeAckFrame() : QByteArray(); // the read-back stays silent
        });
        r.t.dialogs.onMessage = [&](const ShownMessage&) {
            atMessage = {r.t.clock.processEventsCalls, r.t.clock.pauseCalls};
        };
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        Rig::runModal(d, [&] {
            d->optEnable->setChecked(true);
            d->chkSyncUpHostTime->setChecked(true);
            d->cmdOK->click();
        });
        QCOMPARE(r.t.dialogs.texts(), QStringList{kRtcNoAnswer});
        // Only the set-clock frame and one read-back frame are written; a silent read-back gets no
        // second read, unlike a mismatched one.
        QCOMPARE(atWrite.size(), 2);
        // 10 reads of 50 ms on 10-ms polls: the window answers about 50 times, then not at all
        // through the pause of over a second.
        const Counts set = atWrite[0], read = atWrite[1];
        QVERIFY2(read.events - set.events <= 70, qPrintable(QString::number(read.events - set.events)));
        QVERIFY2(read.pauses - set.pauses >= 100, qPrintable(QString::number(read.pauses - set.pauses)));
        // Over three seconds waiting for the read-back, not one event.
        QCOMPARE(atMessage.events, read.events);
        QVERIFY2(atMessage.pauses - read.pauses >= 300, qPrintable(QString::number(atMessage.pauses - read.pauses)));
    }

    // Each row breaks the line at a different point: the open, the port number, the first write,
    // or after 19 bytes, which lets the set-clock frame out and fails the read-back's write.
    void clockLineFailuresKeepTheDialog_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("writesUpTo");
        QTest::newRow("port in use") << "in use" << 0;
        QTest::newRow("port number rejected") << "number" << 0;
        QTest::newRow("set frame cannot be written") << "write" << 0;
        QTest::newRow("line gone before the read-back") << "write" << 19;
    }
    void clockLineFailuresKeepTheDialog() {
        QFETCH(QString, fault);
        QFETCH(int, writesUpTo);
        Rig r;
        r.scanner([&](const QByteArray& f) {
            return letterOf(f) == 'T' ? MakeAckFrame() : ClockReplyFrame(ClockBytes(r.t.clock.now()));
        });
        r.breakLine(fault, writesUpTo);
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        const bool stillOpen = Rig::runModal(d, [&] {
            d->optEnable->setChecked(true);
            d->chkSyncUpHostTime->setChecked(true);
            d->cmdOK->click();
        });
        // A line failure anywhere ends the press silently: the dialog stays open, no message,
        // nothing saved, and the line closed.
        QVERIFY(stillOpen);
        QVERIFY(r.t.dialogs.messages.isEmpty());
        QVERIFY(!r.line().isOpen);
        QCOMPARE(r.state().BusyGuard, 0);
        QVERIFY(!r.state().RtcStampEnabled);
        QVERIFY(r.t.store.values.isEmpty());
    }

    // The queued second click runs while the first press reads after the set-clock frame, the one
    // stretch that lets events in, and it does nothing: one open, two frames, one message.
    void pressDuringSyncPassDoesNothing() {
        Rig r;
        r.scanner([&](const QByteArray& f) {
            return letterOf(f) == 'T' ? MakeAckFrame() : ClockReplyFrame(ClockBytes(r.t.clock.now()));
        });
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        Rig::runModal(d, [&] {
            d->optEnable->setChecked(true);
            d->chkSyncUpHostTime->setChecked(true);
            QTimer::singleShot(0, d, [d] { d->cmdOK->click(); });
            d->cmdOK->click();
        });
        QCOMPARE(r.line().opens, 1);
        QCOMPARE(r.line().writes.size(), 2);
        QCOMPARE(r.t.dialogs.texts(), QStringList{kStamped});
    }

    // Without the sync box no frames are sent. The queued click lands in the pause before the
    // confirmation, finds BusyGuard at 2 and resets it, and the first press still completes.
    void pressDuringFinalPauseOnlyClearsGuard() {
        Rig r;
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        int guard = -1;
        r.t.dialogs.onMessage = [&](const ShownMessage&) { guard = r.state().BusyGuard; };
        Rig::runModal(d, [&] {
            d->optEnable->setChecked(true);
            QTimer::singleShot(0, d, [d] { d->cmdOK->click(); });
            d->cmdOK->click();
        });
        QCOMPARE(guard, 0); // the second press found 2 and set it back
        QCOMPARE(r.t.dialogs.texts(), QStringList{kStamped});
        QVERIFY(r.state().RtcStampEnabled);
    }

    // Each row gives the stored stamp option and sync flag, and whether the sync box must show
    // checked, which happens only when both are on.
    void clockDialogShowsTheOption_data() {
        QTest::addColumn<bool>("stamps");
        QTest::addColumn<int>("sync");
        QTest::addColumn<bool>("boxChecked");
        QTest::newRow("off") << false << 0 << false;
        QTest::newRow("off, synced before") << false << 1 << false;
        QTest::newRow("on") << true << 0 << false;
        QTest::newRow("on and synced") << true << 1 << true;
    }
    void clockDialogShowsTheOption() {
        QFETCH(bool, stamps);
        QFETCH(int, sync);
        QFETCH(bool, boxChecked);
        Rig r;
        r.state().RtcStampEnabled = stamps;
        r.state().SyncClockChecked = static_cast<std::int16_t>(sync);
        // A leftover guard that opening the dialog must clear.
        r.state().BusyGuard = 3;
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        Rig::runModal(d, [&] {
            QCOMPARE(r.state().BusyGuard, 0);
            QCOMPARE(d->optEnable->isChecked(), stamps);
            QCOMPARE(d->optDisable->isChecked(), !stamps);
            QCOMPARE(d->chkSyncUpHostTime->isEnabled(), stamps);
            QCOMPARE(d->chkSyncUpHostTime->isChecked(), boxChecked);
        });
        // Opening and cancelling leave the sync flag as it was, even in the row where the box
        // shows unchecked.
        QCOMPARE(r.state().SyncClockChecked, sync);
    }

    // ---- Machine ID ----

    void machineIdOkWritesTheChoice_data() {
        // pick 0 leaves the options as the dialog opened them.
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("pick"); // 0 unchanged, 1 Enable, 2 Disable
        QTest::addColumn<bool>("after");
        QTest::newRow("off, unchanged") << false << 0 << false;
        QTest::newRow("on, unchanged") << true << 0 << true;
        QTest::newRow("switched on") << false << 1 << true;
        QTest::newRow("switched off") << true << 2 << false;
    }
    void machineIdOkWritesTheChoice() {
        QFETCH(bool, before);
        QFETCH(int, pick);
        QFETCH(bool, after);
        Rig r;
        r.state().MachineIdEnabled = before;
        auto* d = r.open<frmEnaDisMID>("frmEnaDisMID");
        const bool stillOpen = Rig::runModal(d, [&] {
            QCOMPARE(d->optEnable->isChecked(), before);
            QCOMPARE(d->optDisable->isChecked(), !before);
            if (pick == 1) d->optEnable->setChecked(true);
            if (pick == 2) d->optDisable->setChecked(true);
            d->cmdOK->click();
        });
        QVERIFY(!stillOpen);
        QCOMPARE(r.state().MachineIdEnabled, after);
        // OK saves MID even when the choice did not change, with no exchange and no message.
        QCOMPARE(r.stored("MID"), after ? QStringLiteral("True") : QStringLiteral("False"));
        QVERIFY(r.t.dialogs.messages.isEmpty());
        QVERIFY(r.line().written.isEmpty());
    }
    // ---- Against the simulator ----

    void simulatorTakesTheNewPassword() {
        // A simulator process reached on COM 1 that expects the password Secret1.
        Simulator sim({"--password", "Secret1"});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Rig r(Line::Simulator);
        r.state().LoginPassword = "Secret1 ";
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        const bool stillOpen = Rig::runModal(d, [&] {
            fillPasswords(d, "Secret1", "Fresh22", "Fresh22");
            d->cmdOK->click();
        });
        QVERIFY(!stillOpen);
        QCOMPARE(r.t.dialogs.texts(), QStringList{"Your password has been changed. "});
        QCOMPARE(r.state().LoginPassword, QByteArray("Fresh22 "));
        QVERIFY(sim.waitForFrames(1));
        QCOMPARE(sim.frames(), QList<QByteArray>{ChangePasswordFrame("Secret1", "Fresh22")});
        // The scanner now answers frames that carry the new password and refuses the old one.
        QCOMPARE(askScanner(LoginFrame(r.state().LoginPassword), 5), MakeAckFrame());
        QCOMPARE(askScanner(LinkCheckFrame(r.state().LoginPassword), 5), MakeAckFrame());
        // The old password is now refused at login.
        QCOMPARE(askScanner(LoginFrame("Secret1"), 5), MakeNakFrame());
    }

    // Each row is a simulator fault: another password, refusing everything, silence, unreadable
    // replies, or the process stopped before the press. The rows give the messages, whether the
    // dialog closes, and whether the boxes were emptied.
    void simulatorFaultsInPasswordChange_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("vanished");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("boxesEmptied");
        QTest::newRow("refuses: another password") << QStringList{"--password", "Other1"} << false
                                                   << QStringList{kInvalidPassword} << false << true;
        QTest::newRow("refuses everything") << QStringList{"--refuse"} << false << QStringList{kInvalidPassword}
                                            << false << true;
        QTest::newRow("silent") << QStringList{"--silent"} << false << QStringList{kPwdNoAnswer} << true << false;
        QTest::newRow("garbled") << QStringList{"--garbage"} << false << QStringList{} << false << false;
        QTest::newRow("vanished") << QStringList{} << true << QStringList{} << false << false;
    }
    void simulatorFaultsInPasswordChange() {
        QFETCH(QStringList, args);
        QFETCH(bool, vanished);
        QFETCH(QStringList, messages);
        QFETCH(bool, closes);
        QFETCH(bool, boxesEmptied);
        Simulator sim(args);
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Rig r(Line::Simulator);
        auto* d = r.open<frmChangePwd>("frmChangePwd");
        // Stopping the simulator before the press leaves nothing answering on COM 1, which ends
        // like a broken line: no message and the dialog kept open.
        if (vanished) QVERIFY(sim.stop());
        const bool stillOpen = Rig::runModal(d, [&] {
            // The current box stays empty, matching the blank password Rig starts with.
            fillPasswords(d, "", "Fresh22", "Fresh22");
            d->cmdOK->click();
            if (d->isVisible()) QCOMPARE(d->txtNewPwd->text().isEmpty(), boxesEmptied);
            // Checked inside the dialog, right after the press, to show that the exchange released
            // COM 1 before OK returned.
            if (!vanished) QVERIFY(portIsFree());
        });
        QCOMPARE(stillOpen, !closes);
        QCOMPARE(r.t.dialogs.texts(), messages);
        // No row changes the password.
        QCOMPARE(r.state().LoginPassword, QByteArray(8, ' '));
        QCOMPARE(r.state().BusyGuard, 0);
    }

    // End to end against the simulator: the dialog sets the clock and reads it back, and from then
    // on the simulator's clock follows the PC's.
    void simulatorClockIsSetAndReadBack() {
        Simulator sim;
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Rig r(Line::Simulator);
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        QByteArray stamp;
        const bool stillOpen = Rig::runModal(d, [&] {
            d->optEnable->setChecked(true);
            d->chkSyncUpHostTime->setChecked(true);
            stamp = ClockBytes(r.t.clock.now());
            d->cmdOK->click();
        });
        QVERIFY(!stillOpen);
        QCOMPARE(r.t.dialogs.texts(), QStringList{kStamped});
        QVERIFY(r.state().RtcStampEnabled);
        QCOMPARE(r.stored("RTC"), QStringLiteral("True"));
        QVERIFY(sim.waitForFrames(2));
        // No login happens here, so the frames carry the eight-blank password.
        const QByteArray pw(8, ' ');
        QCOMPARE(sim.frames(), (QList<QByteArray>{SetClockFrame(pw, stamp), ReadClockFrame(pw, stamp)}));

        // The scanner keeps the PC's time from then on.
        const QByteArray reply = askScanner(ReadClockFrame(pw, stamp), 10);
        QCOMPARE(reply.size(), 10);
        // Bytes 1 to 6 of the ten-byte reply hold the clock fields.
        const ClockFields f = DecodeClockBytes(reply.mid(1, 6));
        const QDateTime scanner(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second));
        // Within a minute of the PC's time, which allows for the real time the run takes.
        QVERIFY2(qAbs(scanner.secsTo(r.t.clock.now())) < 60, qPrintable(scanner.toString()));
    }

    // Unlike the password change, a refusal, garbage or another password all still enable stamps,
    // because any set-clock reply longer than one byte counts as answered.
    void simulatorFaultsInClockSetting_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("vanished");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("stamped");
        QTest::newRow("refuses") << QStringList{"--refuse"} << false << QStringList{kStamped} << true << true;
        QTest::newRow("garbled") << QStringList{"--garbage"} << false << QStringList{kStamped} << true << true;
        QTest::newRow("another password") << QStringList{"--password", "Other1"} << false << QStringList{kStamped}
                                          << true << true;
        QTest::newRow("silent") << QStringList{"--silent"} << false << QStringList{kRtcNoAnswer} << true << false;
        QTest::newRow("vanished") << QStringList{} << true << QStringList{} << false << false;
    }
    void simulatorFaultsInClockSetting() {
        QFETCH(QStringList, args);
        QFETCH(bool, vanished);
        QFETCH(QStringList, messages);
        QFETCH(bool, closes);
        QFETCH(bool, stamped);
        Simulator sim(args);
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Rig r(Line::Simulator);
        auto* d = r.open<frmEnaDisRTC>("frmEnaDisRTC");
        if (vanished) QVERIFY(sim.stop());
        const bool stillOpen = Rig::runModal(d, [&] {
            d->optEnable->setChecked(true);
            d->chkSyncUpHostTime->setChecked(true);
            d->cmdOK->click();
            // Checked inside the dialog to show that COM 1 was released by the time OK returned.
            if (!vanished) QVERIFY(portIsFree());
        });
        QCOMPARE(stillOpen, !closes);
        QCOMPARE(r.t.dialogs.texts(), messages);
        QCOMPARE(r.state().RtcStampEnabled, stamped);
        QCOMPARE(r.t.store.values.contains("Halvex/Data/RTC"), stamped);
        QCOMPARE(r.state().BusyGuard, 0);
        // No read-back after a set-clock frame that was not acknowledged.
        if (!vanished) QCOMPARE(sim.frames().size(), 1);
    }
    // One pass through the Upload page as a new user would make it: a report, a password change,
    // stamps with clock sync, machine IDs, then a second report that must use both options. Each
    // dialog is scripted by actIn before the page's OK opens it.
    void newcomerRunThroughTheUploadPage() {
        Simulator sim({"--password", "Secret1", "--records", "3", "--machine-id", "TESTID01"});
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        Rig r(Line::Simulator);
        r.state().LoginPassword = "Secret1 ";
        frmDownLoad* page = r.openPage();
        ViewerWatch viewer;
        const int year = r.t.clock.now().date().year();

        page->optDDtH->setChecked(true);
        page->cmdOK_Click();
        QCOMPARE(viewer.texts.size(), 1);
        // The raw data of the first report, kept to check that the second report converts the same
        // data with the options on.
        const QByteArray stream = page->RcvStr;
        // With both options off, the viewer's text is exactly the conversion of the raw stream.
        QCOMPARE(viewer.texts[0], ConvertRawToText(stream, {false, false, year}).report);

        r.actIn<frmChangePwd>("frmChangePwd", [](frmChangePwd* d) {
            fillPasswords(d, "Secret1", "Fresh22", "Fresh22");
            d->cmdOK->click();
        });
        // The page opens the dialog on OK, and actIn has already arranged what happens inside it.
        page->optCP->setChecked(true);
        page->cmdOK_Click();
        QCOMPARE(r.state().LoginPassword, QByteArray("Fresh22 "));

        r.actIn<frmEnaDisRTC>("frmEnaDisRTC", [](frmEnaDisRTC* d) {
            d->optEnable->setChecked(true);
            d->chkSyncUpHostTime->setChecked(true);
            d->cmdOK->click();
        });
        page->optEDRTC->setChecked(true);
        page->cmdOK_Click();
        QVERIFY(page->Check1->isChecked());

        r.actIn<frmEnaDisMID>("frmEnaDisMID", [](frmEnaDisMID* d) {
            d->optEnable->setChecked(true);
            d->cmdOK->click();
        });
        page->optEDMID->setChecked(true);
        page->cmdOK_Click();
        QVERIFY(page->Check2->isChecked());

        // The machine ID dialog shows no message, so there are only two messages in all.
        QCOMPARE(r.t.dialogs.texts(), (QStringList{"Your password has been changed. ", kStamped}));
        QCOMPARE(r.stored("RTC"), QStringLiteral("True"));
        QCOMPARE(r.stored("MID"), QStringLiteral("True"));

        // The scanner took the new password: the clock door's frames carried it and were
        // answered (the clock was set and read back).
        QVERIFY(sim.waitForFrames(7));
        const QList<QByteArray> frames = sim.frames();
        // Frames 2 and 4 are link checks, each carrying the password in force at that moment: the
        // old one before the change, the new one after it.
        QCOMPARE(frames[2], LinkCheckFrame("Secret1"));
        QCOMPARE(frames[3], ChangePasswordFrame("Secret1", "Fresh22"));
        QCOMPARE(frames[4], LinkCheckFrame("Fresh22"));
        QCOMPARE(frames[5].mid(1, 9), QByteArray("Fresh22 T"));
        QCOMPARE(frames[6].mid(1, 9), QByteArray("Fresh22 R"));
        QCOMPARE(frames[5].mid(10, 6), frames[6].mid(10, 6)); // the same stamp

        // The next report honours both options.
        page->optDDtH->setChecked(true);
        page->cmdOK_Click();
        QCOMPARE(viewer.texts.size(), 2);
        QCOMPARE(page->RcvStr, stream);
        // The same raw stream, converted with both options on, gives the second report.
        QCOMPARE(viewer.texts[1], ConvertRawToText(stream, {true, true, year}).report);
        QVERIFY2(viewer.texts[1].startsWith(QStringLiteral("Machine ID: TESTID01\r\n")), qPrintable(viewer.texts[1]));
        QVERIFY2(viewer.texts[1].contains(QStringLiteral("2024/01/02 08:00:00")), qPrintable(viewer.texts[1]));
        QVERIFY(!viewer.texts[0].contains(QStringLiteral("TESTID01")));
        QVERIFY(!viewer.texts[0].contains(QStringLiteral("2024/01/02")));
        QVERIFY(sim.waitForFrames(9));
        // The second download request carries the new password.
        QCOMPARE(sim.frames().value(8), DownloadFrame("Fresh22"));
    }
};

QTEST_MAIN(TestScannerDialogs)
#include "tst_scannerdlg.moc"
