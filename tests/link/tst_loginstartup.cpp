/*
 * Runs the whole start-up path through StartApplication, with the login dialog shown modally in
 * the middle and scripted from inside by whenLoginShows. The StartUp fixture registers the core
 * and link forms, records the end callback, and plants leftover values in the shared AppState, so
 * each test can show which values start-up replaces. An acknowledged login must leave the main
 * window, frmMenu and frmBase visible, with the factory settings loaded. Any close without an
 * acknowledge must end the application with every top-level window hidden.
 */
#include "CoreForms.h"
#include "FakeSerialPort.h"
#include "Frames.h"
#include "LinkForms.h"
#include "MDIfrmMain.h"
#include "SettingsFile.h"
#include "StartUp.h"
#include "TestApp.h"
#include "WhenModal.h"
#include "frmPword.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace hvx;
using namespace hvx::test;

namespace {

// Acts in the login dialog once start-up shows it modally; records the port box it showed.
void whenLoginShows(const std::function<void(frmPword*)>& act, QString* portShown = nullptr) {
    // Armed before StartApplication runs, because the dialog's modal loop blocks the call that
    // shows it; the port box text is read before act can change it.
    whenModalShows<frmPword>([act, portShown](frmPword* dlg) {
        if (portShown) *portShown = dlg->Combo1->currentText();
        act(dlg);
    });
}

struct StartUp {
    FakeSerialPortFactory ports;
    // Built from the address of ports, which must therefore be declared and constructed first.
    TestApp t{&ports};
    bool quit = false;
    StartUp() {
        registerCoreForms(t.app().forms);
        registerLinkForms(t.app().forms);
        // quit lets the tests see that the end callback fired, alongside app().ended().
        t.app().onEnd = [this] { quit = true; };
        AppState& s = t.state();
        // Leftovers that start-up must replace with the first values.
        s.MachineIdEnabled = true;
        s.SyncClockChecked = 1;
        s.SettingsModified = true;
        // 9 differs from the 1 that start-up puts in, so portShown proves the reset happened
        // before the dialog showed.
        s.CommPortNumber = 9;
        s.LoginPassword = "leftover";
        s.Rs232Mode = false;
    }
};

} // namespace

class TestLoginStartUp : public QObject {
    Q_OBJECT
private slots:
    void acknowledgedLoginOpensTheMainWindow() {
        StartUp s;
        // Only the frame for exactly "abc" is acknowledged, so a success also proves the typed
        // password reached the wire as LoginFrame builds it.
        s.ports.line->responder = [](const QByteArray& frame) {
            return frame == LoginFrame("abc") ? MakeAckFrame() : MakeNakFrame();
        };
        QString portShown;
        whenLoginShows(
            [](frmPword* dlg) {
                dlg->Combo1->setEditText("4");
                QTest::keyClicks(dlg->txtUserName, "abc");
                QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
            },
            &portShown);
        // Returns only after the modal login has ended; true means start-up went on to the main
        // window.
        QVERIFY(StartApplication(s.t.app()));
        // The box showed 1, not the leftover 9, yet the port typed into the dialog, 4, is what
        // remains afterwards.
        QCOMPARE(portShown, QStringLiteral("1"));

        auto* main = qobject_cast<MDIfrmMain*>(s.t.app().forms.loaded(QStringLiteral("MDIfrmMain")));
        QVERIFY(main && main->isVisible());
        QVERIFY(s.t.app().forms.loaded(QStringLiteral("frmMenu"))->isVisible());
        QVERIFY(s.t.app().forms.loaded(QStringLiteral("frmBase"))->isVisible());
        QVERIFY(!s.quit);
        const AppState& st = s.t.state();
        QVERIFY(st.LoggedIn);
        QVERIFY(!st.SettingsModified);
        QVERIFY(st.Rs232Mode);
        QVERIFY(!st.MachineIdEnabled);
        QCOMPARE(st.SyncClockChecked, 0);
        QCOMPARE(st.CommPortNumber, 4);
        // The typed password is padded with blanks to eight characters.
        QCOMPARE(st.LoginPassword, QByteArray("abc     "));
        QCOMPARE(st.AckFrame, QByteArray::fromHex("02060d3303"));
        QCOMPARE(st.NakFrame, QByteArray::fromHex("02150d2203"));
        // The factory defaults are loaded.
        AppState factory;
        QVERIFY(LoadDefaultSettings(factory, s.t.programFolder()));
        QCOMPARE(st.SettingCells, factory.SettingCells);
        QVERIFY(s.t.dialogs.messages.isEmpty());
    }

    void loginWithoutAcknowledgeEndsSilently_data() {
        // Row 2 presses OK once against a refusing scanner, which shows one message, before
        // cancelling.
        QTest::addColumn<int>("how"); // 0: Cancel, 1: close button, 2: refused, then Cancel
        QTest::newRow("Cancel") << 0;
        QTest::newRow("close button") << 1;
        QTest::newRow("refused, then Cancel") << 2;
    }
    void loginWithoutAcknowledgeEndsSilently() {
        QFETCH(int, how);
        StartUp s;
        s.ports.line->responder = [](const QByteArray&) { return MakeNakFrame(); };
        whenLoginShows([how](frmPword* dlg) {
            // Row 2 falls through to the Cancel click after its OK press; only row 1 uses the
            // close button.
            if (how == 2) QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
            if (how == 1) dlg->close();
            else QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        });
        QVERIFY(!StartApplication(s.t.app()));
        QVERIFY(s.quit);
        QVERIFY(s.t.app().ended());
        QVERIFY(!s.t.state().LoggedIn);
        QCOMPARE(s.t.dialogs.messages.size(), how == 2 ? 1 : 0);
        QVERIFY(!s.t.app().forms.isLoaded(QStringLiteral("MDIfrmMain")));
        // Deferred deletions run first, so windows removed with deleteLater are gone before every
        // remaining top-level window is checked for being hidden; the object name labels any
        // failure.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
};

QTEST_MAIN(TestLoginStartUp)
#include "tst_loginstartup.moc"
