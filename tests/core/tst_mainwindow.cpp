/*
 * Drives the main window the way a user would and checks its layout: a fixed frame size it snaps
 * back to, the menu panel along the left at the inner height, and the current item's page docked
 * in the rest of the inner area. Each test builds its own TestApp and window, so nothing carries
 * over from one test to the next. Menu choices go through the VerticalMenu's buttons, and pages
 * report their loads and activations through TestPage counters. Other tests check which page is
 * activated and focused when a page is clicked into, or when a modal box or tool window comes up
 * over it.
 */
#include "MainWindowFixture.h"
#include "Twips.h"

#include <QDialog>
#include <QImage>
#include <QTest>
#include <QTimer>

using namespace hvx;
using namespace hvx::test;

namespace {

// The frame size, border included, that the main window opens with and must return to after a
// maximize or drag while it is not minimized.
const QSize FixedOuter(tw(10410), tw(6510));

enum class SizeChange { Maximize, DragLarger, DragSmaller, DragNarrow };

// Where a page beside the panel belongs.
QRect besideMenu(MDIfrmMain* main) {
    // Worked out from the window on every call, so it follows the current inner size: the left
    // edge at the panel's inner width, the rest of the inner width, and the full inner height.
    const int panel = tw(frmMenu::InnerWidthTwips);
    return QRect(panel, 0, main->innerWidth() - panel, main->innerHeight());
}

// A size change of the main window, as the user would make it, and time to settle.
void changeSize(MDIfrmMain* main, SizeChange change) {
    switch (change) {
    case SizeChange::Maximize: main->showMaximized(); break;
    case SizeChange::DragLarger: main->resize(900, 640); break;
    case SizeChange::DragSmaller: main->resize(420, 250); break;
    case SizeChange::DragNarrow: main->resize(600, 434); break;
    }
    // The short wait lets the window system deliver the resulting state and resize events; callers
    // still poll with QTRY_COMPARE because the snap back may come later.
    QTest::qWait(20);
}

} // namespace

// Lets SizeChange travel in a QTest data column and come back out through QFETCH.
Q_DECLARE_METATYPE(SizeChange)

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsDockedAtItsFixedSize() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        // Titles are compared exactly, trailing space included.
        QCOMPARE(main->windowTitle(), QStringLiteral("Halvex Setting Utility "));
        QCOMPARE(main->frameGeometry().size(), FixedOuter);

        frmMenu* panel = menuPanel(t.app());
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->windowTitle(), QStringLiteral(" "));
        // The panel's height is the inner height, whatever that is, while its width is fixed.
        QCOMPARE(panel->geometry(), QRect(0, 0, tw(2145), main->innerHeight()));
        // The menu control: its design left, top and size follow the panel.
        QCOMPARE(panel->VerticalMenu1->geometry(),
                 QRect(tw(120), tw(100), tw(2145) - tw(200), main->innerHeight() - tw(200)));

        Form* base = t.app().forms.loaded(QStringLiteral("frmBase"));
        QVERIFY(base && base->isVisible());
        QCOMPARE(base->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(base->geometry(), besideMenu(main));
        // Nothing but the panel and the background page opens with the main window.
        for (const QString& name : otherPages()) QVERIFY(!t.app().forms.isLoaded(name));
    }

    void menuHoldsFourGroupsEachItemWithItsOwnIcon() {
        TestApp t;
        QVERIFY(startMainWindow(t.app()));
        VerticalMenu* menu = menuPanel(t.app())->VerticalMenu1;
        // Each list is a group caption followed by its items, so groups[g-1][i] is item i of group
        // g, with both counting from 1 as the menu does; itemCount is therefore the list size
        // minus one.
        const QList<QStringList> groups{{"File", "Default", "Open", "Save", "Exit"},
                                        {"Setting", "Barcode", "General Parameter", "Job Mode"},
                                        {"Transmit", "Transmit"},
                                        {"Upload", "Upload Data"}};
        QCOMPARE(menu->groupCount(), 4);
        QList<QImage> pictures;
        for (int g = 1; g <= 4; ++g) {
            QCOMPARE(menu->groupCaption(g), groups[g - 1][0]);
            QCOMPARE(menu->itemCount(g), groups[g - 1].size() - 1);
            for (int i = 1; i <= menu->itemCount(g); ++i) {
                QCOMPARE(menu->itemCaption(g, i), groups[g - 1][i]);
                // Icons are rendered at 32 by 32 and compared by pixels, so two items with
                // separate but identical icons still count as sharing one; a null image means the
                // item has no picture at that size.
                const QImage picture = menu->itemIcon(g, i).pixmap(32, 32).toImage();
                QVERIFY2(!picture.isNull(), qPrintable(menu->itemCaption(g, i)));
                QVERIFY2(!pictures.contains(picture), qPrintable(menu->itemCaption(g, i) + " shares its icon"));
                pictures << picture;
            }
        }
    }

    void groupHeaderOpensItsGroup() {
        TestApp t;
        QVERIFY(startMainWindow(t.app()));
        VerticalMenu* menu = menuPanel(t.app())->VerticalMenu1;
        QCOMPARE(menu->MenuCurrent(), 1);
        QVERIFY(menu->itemButton(1, 1)->isVisible());
        QTest::mouseClick(menu->groupButton(4), Qt::LeftButton);
        QCOMPARE(menu->MenuCurrent(), 4);
        QVERIFY(menu->itemButton(4, 1)->isVisible());
        QVERIFY(!menu->itemButton(1, 1)->isVisible());
        // Opening a group clicks no item.
        QCOMPARE(t.state().MenuItemIndex, 0);
        // frmDownLoad is the page of Upload Data, group 4's only item; it stays unloaded because
        // no item was clicked.
        QVERIFY(!t.app().forms.isLoaded(QStringLiteral("frmDownLoad")));
    }

    void sizeSnapsBack_data() {
        QTest::addColumn<SizeChange>("change");
        QTest::newRow("maximized") << SizeChange::Maximize;
        QTest::newRow("dragged larger") << SizeChange::DragLarger;
        QTest::newRow("dragged smaller") << SizeChange::DragSmaller;
        QTest::newRow("dragged narrower") << SizeChange::DragNarrow;
    }
    void sizeSnapsBack() {
        QFETCH(SizeChange, change);
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        changeSize(main, change);
        // QTRY_COMPARE polls because the snap back may arrive after changeSize's wait; once it
        // has, the window must be normal, not maximized.
        QTRY_COMPARE(main->frameGeometry().size(), FixedOuter);
        QVERIFY(!main->isMaximized());
        // The panel and the page follow the inner area.
        QCOMPARE(menuPanel(t.app())->height(), main->innerHeight());
        QCOMPARE(t.app().forms.loaded(QStringLiteral("frmBase"))->geometry(), besideMenu(main));
    }

    void minimizingKeepsTheSize() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        main->showMinimized();
        QTest::qWait(20);
        QVERIFY(main->isMinimized());
        QCOMPARE(main->frameGeometry().size(), FixedOuter);
        // While minimized the size is not forced...
        main->resize(300, 200);
        QTest::qWait(20);
        QCOMPARE(main->size(), QSize(300, 200));
        // ...once restored it is.
        main->showNormal();
        QTRY_COMPARE(main->frameGeometry().size(), FixedOuter);
    }

    void tinyWindowKeepsPagesAtTheBackgroundPagesWidth() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        clickMenu(t.app(), 2, 2);
        Form* base = t.app().forms.loaded(QStringLiteral("frmBase"));
        base->resize(222, base->height());
        // Too narrow to be forced (at most 1500 twips wide): the inner area is narrower than
        // the panel, so the page takes the background page's width.
        main->resize(90, 300);
        QTest::qWait(20);
        QCOMPARE(main->size(), QSize(90, 300));
        const int panel = tw(frmMenu::InnerWidthTwips);
        // With the window at 90 by 300, the page's rectangle uses the panel's width as its left
        // edge, frmBase's narrowed 222 as its width and 300 as its height; the width does not come
        // from the window's width.
        QCOMPARE(page(t.app(), QStringLiteral("frmParameter"))->geometry(), QRect(panel, 0, 222, 300));
        QCOMPARE(menuPanel(t.app())->height(), 300);
        QCOMPARE(base->width(), 222);
    }

    void resizeDocksThePageOfTheCurrentItem_data() {
        QTest::addColumn<QList<QPoint>>("clicks"); // (group, item); item 0: the group's header only
        QTest::addColumn<QString>("docked");
        // The expected page comes from the current item number read against the group that is then
        // open. Save, item 3 of File, followed by the Setting header expects Job Mode's frmJob.
        // Barcode followed by the File header expects File's item 1, frmBase. Open followed by the
        // Transmit header, which has no item 2, expects frmBase. An empty name expects no page to
        // be docked.
        QTest::newRow("at start: File, item 0") << QList<QPoint>{} << "frmBase";
        QTest::newRow("File > Default") << QList<QPoint>{{1, 1}} << "frmBase";
        QTest::newRow("File > Open: none") << QList<QPoint>{{1, 2}} << "";
        QTest::newRow("Setting > General Parameter") << QList<QPoint>{{2, 2}} << "frmParameter";
        QTest::newRow("Setting > Barcode, then the File group") << QList<QPoint>{{2, 1}, {1, 0}} << "frmBase";
        QTest::newRow("Transmit group with item 2") << QList<QPoint>{{1, 2}, {3, 0}} << "frmBase";
        QTest::newRow("Upload > Upload Data") << QList<QPoint>{{4, 1}} << "frmDownLoad";
        QTest::newRow("Setting group, item 3, job page not open") << QList<QPoint>{{1, 3}, {2, 0}} << "frmJob";
    }
    void resizeDocksThePageOfTheCurrentItem() {
        QFETCH(QList<QPoint>, clicks);
        QFETCH(QString, docked);
        TestApp t;
        t.state().LoggedIn = true;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        VerticalMenu* menu = menuPanel(t.app())->VerticalMenu1;
        for (const QPoint& c : clicks) {
            QTest::mouseClick(menu->groupButton(c.x()), Qt::LeftButton);
            // Item 0 clicks the header alone; any other item is clicked after its header.
            if (c.y() > 0) QTest::mouseClick(menu->itemButton(c.x(), c.y()), Qt::LeftButton);
        }
        // Taken before the resize, so the last check applies only to a page that the resize itself
        // created.
        const bool wasOpen = t.app().forms.isLoaded(docked);
        // Move every open page away, then resize: only the docked one comes back.
        const QRect away(300, 40, 120, 90);
        const QStringList all = QStringList(otherPages()) << QStringLiteral("frmBase");
        for (const QString& name : all)
            if (Form* p = t.app().forms.loaded(name)) p->setGeometry(away);

        changeSize(main, SizeChange::DragLarger);
        QTRY_COMPARE(main->frameGeometry().size(), FixedOuter);

        for (const QString& name : all) {
            Form* p = t.app().forms.loaded(name);
            if (name == docked) {
                QVERIFY2(p, qPrintable(name + " was not created"));
                QCOMPARE(p->geometry(), besideMenu(main));
            } else if (p) {
                QVERIFY2(p->geometry() == away, qPrintable(name + " was moved"));
            }
        }
        if (!docked.isEmpty() && !wasOpen) {
            // Created by the resize: loaded once, its load docking it first.
            TestPage* p = page(t.app(), docked);
            // One load, and a geometry already beside the menu when that load ended, mean the page
            // was placed during its load rather than moved afterwards.
            QCOMPARE(p->loads, 1);
            QCOMPARE(p->geometryAfterLoad, besideMenu(main));
        }
    }

    // A menu choice activates its page every time, even when the page is already in front, while
    // the page loads only once; choosing another page activates only that one.
    void menuActivatesItsPageEachTime() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        TestPage* barcode = choose(t.app(), 2, 1, QStringLiteral("frmBarcode"));
        QVERIFY(barcode && barcode->isVisible());
        QCOMPARE(barcode->loads, 1);
        QCOMPARE(barcode->activations, 1);
        QCOMPARE(main->activeChild(), barcode);
        QVERIFY(barcode->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(barcode->geometry(), besideMenu(main));

        // The same item chosen again gives one more activation and no new load.
        clickMenu(t.app(), 2, 1);
        QCOMPARE(barcode->activations, 2);
        QCOMPARE(barcode->loads, 1);

        TestPage* job = choose(t.app(), 2, 3, QStringLiteral("frmJob"));
        QCOMPARE(job->activations, 1);
        QCOMPARE(main->activeChild(), job);
        clickMenu(t.app(), 2, 1);
        QCOMPARE(barcode->activations, 3);
        QCOMPARE(job->activations, 1);
    }

    void clickingIntoAPageActivatesIt() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        TestPage* parameter = choose(t.app(), 2, 2, QStringLiteral("frmParameter"));
        QCOMPARE(parameter->activations, 1);
        // Clicks within the active page change nothing.
        QTest::mouseClick(parameter->edit, Qt::LeftButton);
        QTest::mouseClick(parameter, Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(parameter->activations, 1);
        // Into the panel and back.
        QTest::mouseClick(menuPanel(t.app()), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(main->activeChild(), menuPanel(t.app()));
        QTest::mouseClick(parameter->edit, Qt::LeftButton);
        QCOMPARE(parameter->activations, 2);
        QCOMPARE(main->activeChild(), parameter);
        // Moving the focus there by keyboard counts as well.
        QTest::mouseClick(menuPanel(t.app()), Qt::LeftButton, {}, QPoint(2, 2));
        // TabFocusReason makes this a keyboard focus change, which must count just as a mouse
        // click does.
        parameter->edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(parameter->activations, 3);
    }

    void boxOverAPageDoesNotActivateItAgain() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        TestPage* barcode = choose(t.app(), 2, 1, QStringLiteral("frmBarcode"));
        QCOMPARE(barcode->activations, 1);
        QCOMPARE(QApplication::focusWidget(), barcode->edit);

        QDialog box(main);
        box.setModal(true);
        QWidget* focusWhileOpen = nullptr;
        // The timer fires inside exec()'s own event loop; it notes the focus widget while the box
        // is up and then accepts the box, which ends exec().
        QTimer::singleShot(50, &box, [&] {
            focusWhileOpen = QApplication::focusWidget();
            box.accept();
        });
        box.exec();
        // The window system hands the activation back to the main window.
        main->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), barcode->edit);
        // The box really had the focus meanwhile.
        QVERIFY(focusWhileOpen != barcode->edit);
        QCOMPARE(barcode->activations, 1);
    }

    void popUpOverAPageIsNoChildOfTheMainWindow() {
        TestApp t;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        TestPage* barcode = choose(t.app(), 2, 1, QStringLiteral("frmBarcode"));
        QCOMPARE(barcode->activations, 1);

        // A modal pop-up whose parent is the page area, as the keypad's is; it goes when closed.
        auto* popUp = new TestPage(QStringLiteral("popUp"), main->clientArea());
        // Qt::Tool makes the pop-up its own top-level window even though its parent is the client
        // area.
        popUp->setWindowFlags(Qt::Tool);
        popUp->setModal(true);
        // Starts at -1 so the check below fails if the timer never ran.
        int popUpActivations = -1;
        QTimer::singleShot(50, popUp, [&] {
            QTest::mouseClick(popUp->edit, Qt::LeftButton);
            popUp->edit->setFocus();
            popUpActivations = popUp->activations;
            popUp->close();
        });
        popUp->exec();
        main->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), barcode->edit);
        QCOMPARE(popUpActivations, 0);
        QCOMPARE(barcode->activations, 1);
        QCOMPARE(main->activeChild(), barcode);
    }

    void itemsOfPagesNotBuiltDoNothing_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("item");
        QTest::newRow("Barcode") << 2 << 1;
        QTest::newRow("General Parameter") << 2 << 2;
        QTest::newRow("Job Mode") << 2 << 3;
        QTest::newRow("Transmit") << 3 << 1;
        QTest::newRow("Upload Data") << 4 << 1;
    }
    // With an empty second argument to startMainWindow, each listed item is expected only to set
    // MenuItemIndex: no message, no other page loaded, and frmBase left visible where it was.
    void itemsOfPagesNotBuiltDoNothing() {
        QFETCH(int, group);
        QFETCH(int, item);
        TestApp t;
        t.state().LoggedIn = true;
        MDIfrmMain* main = startMainWindow(t.app(), {});
        QVERIFY(main);
        Form* base = t.app().forms.loaded(QStringLiteral("frmBase"));
        const QRect before = base->geometry();
        clickMenu(t.app(), group, item);
        QCOMPARE(t.state().MenuItemIndex, item);
        QVERIFY(main->isVisible());
        QVERIFY(base->isVisible());
        QCOMPARE(base->geometry(), before);
        QVERIFY(t.dialogs.messages.isEmpty());
        for (const QString& name : otherPages()) QVERIFY(!t.app().forms.isLoaded(name));
    }

    void transmitAndUploadComeUpOverTheBackgroundPage_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("Transmit") << 3 << "frmTransmit" << true;
        QTest::newRow("Upload Data") << 4 << "frmDownLoad" << true;
        QTest::newRow("Transmit, not logged in") << 3 << "frmTransmit" << false;
    }
    void transmitAndUploadComeUpOverTheBackgroundPage() {
        QFETCH(int, group);
        QFETCH(QString, name);
        QFETCH(bool, loggedIn);
        TestApp t;
        t.state().LoggedIn = loggedIn;
        MDIfrmMain* main = startMainWindow(t.app());
        QVERIFY(main);
        clickMenu(t.app(), 2, 1); // another page in front first
        clickMenu(t.app(), group, 1);
        TestPage* p = page(t.app(), name);
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->geometry(), besideMenu(main));
        // Stacked: the page over the background page over the barcode page.
        const QWidgetList order = main->clientArea()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        const auto at = [&](const QString& n) { return order.indexOf(t.app().forms.loaded(n)); };
        QVERIFY(at(name) > at(QStringLiteral("frmBase")));
        QVERIFY(at(QStringLiteral("frmBase")) > at(QStringLiteral("frmBarcode")));
        QCOMPARE(p->activations, loggedIn ? 1 : 0);
    }
};

// Builds main() with an application object, which the widgets need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
