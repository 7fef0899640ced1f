/*
 * End-to-end tests that run the whole program, with core, link and editor forms registered on a
 * TestApp, through login into the main window. logsInToTheSimulator drives the password dialog
 * against an external scanner simulator on real serial ports. It then checks the messages shown,
 * the login frames the simulator received and the stored login state. The other tests use
 * LoggedIn, whose fake port acknowledges every frame, to reach the main window, then click through
 * the vertical menu to check page docking and the barcode page's reset. Dialog actions are always
 * arranged with whenModalShows before StartApplication, because the login dialog runs modally.
 */
#include "CoreForms.h"
#include "EditorForms.h"
#include "FakeSerialPort.h"
#include "Frames.h"
#include "LinkForms.h"
#include "MDIfrmMain.h"
#include "MultiRowTab.h"
#include "Simulator.h"
#include "StartUp.h"
#include "TestApp.h"
#include "Twips.h"
#include "VerticalMenu.h"
#include "WhenModal.h"
#include "frmBarcode.h"
#include "frmMenu.h"
#include "frmPword.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace hvx;
using namespace hvx::test;

namespace {

// Queues the dialog actions, so it must be called before StartApplication shows the login dialog;
// it presses OK exactly once and does nothing more if that try is refused.
void logInWith(const QString& port, const QString& password) {
    whenModalShows<frmPword>([port, password](frmPword* dlg) {
        dlg->Combo1->setEditText(port);
        QTest::keyClicks(dlg->txtUserName, password);
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
}

// The whole program on the test's services.
void registerProgram(Application& a) {
    registerCoreForms(a.forms);
    registerLinkForms(a.forms);
    registerEditorForms(a.forms);
}

void clickMenu(Application& a, int group, int item) {
    // Precondition: frmMenu must already be loaded, or the cast yields null.
    VerticalMenu* menu = qobject_cast<frmMenu*>(a.forms.loaded(QStringLiteral("frmMenu")))->VerticalMenu1;
    // The group button is clicked first so that its item buttons are reachable; the tests number
    // groups and items from 1, e.g. (1, 4) is File > Exit.
    QTest::mouseClick(menu->groupButton(group), Qt::LeftButton);
    QTest::mouseClick(menu->itemButton(group, item), Qt::LeftButton);
}

// The whole program started on a scanner that acknowledges every login.
struct LoggedIn {
    // Declared before t, so the factory exists when t is built with its address and outlives t.
    FakeSerialPortFactory ports;
    TestApp t{&ports};
    MDIfrmMain* start() {
        // Every frame written is answered with an acknowledgement, so the first login try
        // succeeds.
        ports.line->responder = [](const QByteArray&) { return MakeAckFrame(); };
        registerProgram(t.app());
        logInWith("1", "");
        if (!StartApplication(t.app())) return nullptr;
        auto* main = qobject_cast<MDIfrmMain*>(t.app().forms.loaded(QStringLiteral("MDIfrmMain")));
        // Null when start-up fails or the window is never exposed; every caller checks it with
        // QVERIFY.
        return QTest::qWaitForWindowExposed(main) ? main : nullptr;
    }
};

} // namespace

class TestHalvex : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the simulator's switches, the passwords typed in order, the messages
    // expected, and whether the program reaches its main window.
    void logsInToTheSimulator_data() {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QStringList>("typed"); // one press of OK for each
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("opens");
        const QString refused = QStringLiteral("HVX Scanner faild to authenticate your password and is exiting ....");
        const QString noLink = QStringLiteral("Communications failed to establish. Check physical connections \r\nand "
                                              "make sure your HVX scanner is powered up.");
        QTest::newRow("empty password") << QStringList{} << QStringList{""} << QStringList{} << true;
        QTest::newRow("its password") << QStringList{"--password", "Secret1"} << QStringList{"Secret1"}
                                      << QStringList{} << true;
        QTest::newRow("wrong, then right") << QStringList{"--password", "Secret1"} << QStringList{"nope", "Secret1"}
                                           << QStringList{refused} << true;
        // Whether the scanner stays silent or answers with garbage, login ends with the
        // communications message and no main window.
        QTest::newRow("silent scanner") << QStringList{"--silent"} << QStringList{""} << QStringList{noLink} << false;
        QTest::newRow("garbage") << QStringList{"--garbage"} << QStringList{""} << QStringList{noLink} << false;
    }
    void logsInToTheSimulator() {
        QFETCH(QStringList, switches);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, messages);
        QFETCH(bool, opens);
        // The test fails at once, with the simulator's own error, if the simulator did not start.
        Simulator sim(switches);
        QVERIFY2(sim.started(), qPrintable(sim.error()));
        TestApp t; // real serial ports, COM1 on the simulator
        // Each try waits half a second of the test clock: a quarter of a second in real time,
        // enough for the simulator's answer.
        t.clock.stepMs = 2;
        registerProgram(t.app());
        // Types each password and presses OK; an accepted press closes the dialog and ends the
        // loop. If every press is refused, Cancel closes it. Example "wrong, then right": "nope"
        // is refused and the dialog stays open, then "Secret1" closes it.
        whenModalShows<frmPword>([typed](frmPword* dlg) {
            dlg->Combo1->setEditText("1");
            for (const QString& password : typed) {
                // The previous try's text is still in the box.
                dlg->txtUserName->clear();
                QTest::keyClicks(dlg->txtUserName, password);
                QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
                if (!dlg->isVisible()) return;
            }
            QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        });
        QCOMPARE(StartApplication(t.app()), opens);
        QCOMPARE(t.dialogs.texts(), messages);

        // What reached the scanner: three tries for a refused or unanswered press, one for an
        // acknowledged one.
        QList<QByteArray> expected;
        for (const QString& password : typed) {
            const QByteArray frame = LoginFrame(password.toLatin1());
            // Compares addresses, not text, so an earlier password equal to the last is still
            // counted as refused.
            const bool last = &password == &typed.last();
            // Example "wrong, then right": "nope" three times, then "Secret1" once, four frames in
            // all. For "silent scanner", "" is sent three times because opens is false.
            for (int i = 0; i < (last && opens ? 1 : 3); ++i) expected << frame;
        }
        // The frames reach the simulator asynchronously, so the test waits for the full count
        // before comparing.
        QVERIFY(sim.waitForFrames(static_cast<int>(expected.size())));
        QCOMPARE(sim.frames(), expected);

        if (opens) {
            auto* main = t.app().forms.loaded(QStringLiteral("MDIfrmMain"));
            QVERIFY(main && main->isVisible());
            QByteArray padded = typed.last().toLatin1();
            // The state keeps the password in its padded form, so the typed text is padded in
            // place the same way before comparing.
            PadPassword(padded);
            QCOMPARE(t.state().LoginPassword, padded);
            QCOMPARE(t.state().CommPortNumber, 1);
            // File > Exit on the unchanged image ends the program at once.
            clickMenu(t.app(), 1, 4);
            QVERIFY(t.app().ended());
        } else {
            // On failure the program has ended without ever loading the main window.
            QVERIFY(t.app().ended());
            QVERIFY(!t.app().forms.isLoaded(QStringLiteral("MDIfrmMain")));
        }
    }

    void everyMenuPageDocksBesideThePanel() {
        LoggedIn l;
        TestApp& t = l.t;
        MDIfrmMain* main = l.start();
        QVERIFY(main);
        // The panel width is converted from twips to pixels, and each page is expected to fill the
        // rest of the main window's inner area.
        const int panel = tw(frmMenu::InnerWidthTwips);
        const QRect beside(panel, 0, main->innerWidth() - panel, main->innerHeight());
        const struct {
            int group, item;
            const char* page;
        } items[] = {{2, 1, "frmBarcode"}, {2, 2, "frmParameter"}, {2, 3, "frmJob"},
                     {3, 1, "frmTransmit"}, {4, 1, "frmDownLoad"}};
        for (const auto& it : items) {
            clickMenu(t.app(), it.group, it.item);
            Form* page = t.app().forms.loaded(QString::fromLatin1(it.page));
            QVERIFY2(page && page->isVisible(), it.page);
            QCOMPARE(page->geometry(), beside);
            QCOMPARE(main->activeChild(), page);
            // Moved away, a resize of the main window docks it again.
            page->move(50, 50);
            main->resize(800, 600);
            // QTRY_COMPARE is used because the docking after a resize is awaited rather than
            // checked at once.
            QTRY_COMPARE(page->geometry(), beside);
        }
    }

    // Tab 5 is selected, then menu (1, 1), whose dialog reports the default values. That resets
    // the page to tab 0, makes frmBase the active child, and choosing the page again keeps it at
    // tab 0.
    void defaultTurnsTheBarcodePageToItsFirstTab() {
        LoggedIn l;
        TestApp& t = l.t;
        MDIfrmMain* main = l.start();
        QVERIFY(main);

        clickMenu(t.app(), 2, 1);
        auto* barcode = t.app().forms.get<frmBarcode>(QStringLiteral("frmBarcode"));
        QVERIFY(barcode && barcode->isVisible());
        const int panel = tw(frmMenu::InnerWidthTwips);
        QCOMPARE(barcode->geometry(), QRect(panel, 0, main->innerWidth() - panel, main->innerHeight()));
        QCOMPARE(main->activeChild(), barcode);
        barcode->SSTab1->setTab(5);

        clickMenu(t.app(), 1, 1);
        QCOMPARE(t.dialogs.texts(), QStringList{"All Data has been changed to default value ! "});
        QCOMPARE(barcode->currentTab(), 0);
        QCOMPARE(main->activeChild(), t.app().forms.loaded(QStringLiteral("frmBase")));
        // Choosing the page again shows it at its first tab.
        clickMenu(t.app(), 2, 1);
        QCOMPARE(main->activeChild(), barcode);
        QCOMPARE(barcode->currentTab(), 0);
    }
};

QTEST_MAIN(TestHalvex)
#include "tst_halvex.moc"
