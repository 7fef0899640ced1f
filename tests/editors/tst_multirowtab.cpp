/*
 * Tests MultiRowTab, a tab control that lays its tabs out in rows of a fixed count above a pane
 * and keeps one page widget per tab. The geometry tests derive each tab's rectangle from its
 * index: row t / perRow, column t % perRow. The current tab can change through setTab, the "Tab"
 * property, a mouse click, keys or an accessible press. Each of these emits Click with the
 * previous tab, and only when the tab really changes. The later tests build the control as the
 * barcode page uses it, through the BarcodePage fixture, to check painting, captions, and that
 * every way of turning tabs sets up the page alike.
 */
#include "BarcodePageFixture.h"
#include "MultiRowTab.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace hvx;

// Each slot builds its own control, so no state passes from one test to the next.
class TestMultiRowTab : public QObject {
    Q_OBJECT
private slots:
    void tabsStandInRowsFromTheTop() {
        // With 18 tabs, 6 per row and a width of 600, there are 3 rows of tabs 100 wide. Tab 14,
        // for instance, stands in row 2, column 2, at left 200 and top 80.
        MultiRowTab tabs(18, 6);
        tabs.resize(600, 400);
        tabs.setTabHeight(40);
        QCOMPARE(tabs.rowCount(), 3);
        for (int t = 0; t < 18; ++t) {
            const QRect r = tabs.tabRect(t);
            QCOMPARE(r.top(), (t / 6) * 40);
            QCOMPARE(r.height(), 40);
            QCOMPARE(r.left(), (t % 6) * 100);
            QCOMPARE(r.width(), 100);
        }
        // The pane starts below the third row.
        QVERIFY(tabs.paneRect().top() >= 120 - 4);
        QVERIFY(tabs.paneRect().top() <= 120);
    }

    void rowsSpanTheWidthWhateverItIs() {
        MultiRowTab tabs(18, 6);
        // 545 does not divide by 6, yet every row still begins at 0 and ends at 544, with each tab
        // starting just after its neighbour. The spare pixels are spread without gaps or overlap.
        tabs.resize(545, 400);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(tabs.tabRect(row * 6).left(), 0);
            QCOMPARE(tabs.tabRect(row * 6 + 5).right(), 544);
            for (int c = 1; c < 6; ++c)
                QCOMPARE(tabs.tabRect(row * 6 + c).left(), tabs.tabRect(row * 6 + c - 1).right() + 1);
        }
    }

    void settingTheTabRaisesClickWithThePreviousTab_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("expectedTab");
        QTest::addColumn<int>("clicks");
        QTest::newRow("another tab") << 16 << 0 << 0 << 1;
        QTest::newRow("the same tab") << 5 << 5 << 5 << 0;
        // Setting the current tab again, or an index outside 0 to 17, leaves the tab as it was and
        // raises no Click.
        QTest::newRow("below the first") << 3 << -1 << 3 << 0;
        QTest::newRow("beyond the last") << 3 << 18 << 3 << 0;
    }
    void settingTheTabRaisesClickWithThePreviousTab() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, expectedTab);
        QFETCH(int, clicks);
        MultiRowTab tabs(18, 6);
        tabs.setTab(from);
        QSignalSpy spy(&tabs, &MultiRowTab::Click);
        // Sets the tab by name through the Qt property system rather than through setTab.
        tabs.setProperty("Tab", to);
        QCOMPARE(tabs.tab(), expectedTab);
        QCOMPARE(spy.count(), clicks);
        // Click's first argument is the tab left behind, not the new one.
        if (clicks) QCOMPARE(spy.first().first().toInt(), from);
    }

    void onlyTheCurrentTabsPageIsVisible() {
        MultiRowTab tabs(18, 6);
        tabs.resize(600, 400);
        tabs.show();
        tabs.setTab(7);
        for (int t = 0; t < 18; ++t) {
            QCOMPARE(tabs.page(t)->isVisible(), t == 7);
            // Every page has the whole control's rectangle, tabs area included, so a page lies
            // over the tabs.
            QCOMPARE(tabs.page(t)->geometry(), tabs.rect());
        }
    }

    void clickingATabMakesItCurrent() {
        MultiRowTab tabs(18, 6);
        tabs.resize(600, 400);
        tabs.setTabHeight(40);
        tabs.show();
        QSignalSpy spy(&tabs, &MultiRowTab::Click);
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(14).center());
        QCOMPARE(tabs.tab(), 14);
        QCOMPARE(spy.count(), 1);
        // A click on the current tab, or below the tabs, changes nothing.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(14).center());
        // (300, 300) lies below the three rows of 40 pixels, within the pane, and chooses no tab.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(tabs.tab(), 14);
        QCOMPARE(spy.count(), 1);
    }

    void aClickOnAnEmptySpotOfAPageReachesTheTabs() {
        MultiRowTab tabs(18, 6);
        tabs.resize(600, 400);
        tabs.setTabHeight(40);
        tabs.show();
        // Waits until the window is exposed before sending the click to the page.
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        // The page covers the tabs; a click there is passed on to the control.
        QTest::mouseClick(tabs.page(0), Qt::LeftButton, {}, tabs.tabRect(9).center());
        QCOMPARE(tabs.tab(), 9);
    }

    void arrowKeysMoveBetweenNeighbours() {
        MultiRowTab tabs(18, 6);
        tabs.setTab(6);
        // Left from 6 goes to 5, the end of the row above, so Left and Right step through the
        // indices across rows; Right at the last tab, 17, goes nowhere.
        QTest::keyClick(&tabs, Qt::Key_Left);
        QCOMPARE(tabs.tab(), 5);
        QTest::keyClick(&tabs, Qt::Key_Right);
        QTest::keyClick(&tabs, Qt::Key_Right);
        QCOMPARE(tabs.tab(), 7);
        tabs.setTab(17);
        QTest::keyClick(&tabs, Qt::Key_Right);
        QCOMPARE(tabs.tab(), 17);
    }

    void keysChooseTabs_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // Down and Up move one row, six indices (2 to 8, 14 to 8). A move that would leave 0 to
        // 17, such as 13 + 6 or 4 - 6, keeps the tab. Space and Return on the chosen tab change
        // nothing.
        QTest::newRow("down a row") << 2 << int(Qt::Key_Down) << 8;
        QTest::newRow("up a row") << 14 << int(Qt::Key_Up) << 8;
        QTest::newRow("down from the last row") << 13 << int(Qt::Key_Down) << 13;
        QTest::newRow("up from the first row") << 4 << int(Qt::Key_Up) << 4;
        QTest::newRow("home") << 11 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << 3 << int(Qt::Key_End) << 17;
        QTest::newRow("space on the chosen tab") << 9 << int(Qt::Key_Space) << 9;
        QTest::newRow("enter on the chosen tab") << 9 << int(Qt::Key_Return) << 9;
    }
    void keysChooseTabs() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        MultiRowTab tabs(18, 6);
        tabs.setTab(from);
        QSignalSpy spy(&tabs, &MultiRowTab::Click);
        QTest::keyClick(&tabs, Qt::Key(key));
        QCOMPARE(tabs.tab(), to);
        // Click is expected once, carrying the old index, only when the key really changed the
        // tab.
        QCOMPARE(spy.count(), to == from ? 0 : 1);
        if (to != from) QCOMPARE(spy.first().first().toInt(), from);
    }

    void tabsAreSeenAndPressedByAssistiveTools_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("another tab") << 16 << 0 << true;
        QTest::newRow("the last tab") << 0 << 17 << true;
        QTest::newRow("the chosen tab") << 5 << 5 << true;
        // On a disabled control the tab offers no actions, and a press leaves the current tab.
        QTest::newRow("a disabled control") << 3 << 9 << false;
    }
    void tabsAreSeenAndPressedByAssistiveTools() {
        QFETCH(int, from);
        QFETCH(int, pressed);
        QFETCH(bool, enabled);
        MultiRowTab tabs(18, 6);
        // The captions hold an ampersand, and the accessible name must return it as written.
        for (int t = 0; t < 18; ++t) tabs.setTabCaption(t, QStringLiteral("Tab & %1").arg(t));
        tabs.resize(600, 400);
        tabs.setTabHeight(40);
        tabs.show();
        tabs.setTab(from);
        tabs.setEnabled(enabled);
        QSignalSpy spy(&tabs, &MultiRowTab::Click);

        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(&tabs);
        QVERIFY(control);
        QCOMPARE(control->role(), QAccessible::PageTabList);
        // Children 0 to 17 are the tabs and 18 to 35 the pages, so child(18) is page 0.
        QCOMPARE(control->childCount(), 36); // the tabs, then the pages
        QCOMPARE(control->child(18)->object(), tabs.page(0));
        QAccessibleInterface* tab = control->child(pressed);
        QVERIFY(tab && tab->isValid());
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Tab & %1").arg(pressed));
        QCOMPARE(tab->parent(), control);
        QCOMPARE(control->indexOfChild(tab), pressed);
        // The tab's accessible rectangle is in screen coordinates: the tab's top-left mapped to
        // global, with the tab's size.
        QCOMPARE(tab->rect(), QRect(tabs.mapToGlobal(tabs.tabRect(pressed).topLeft()), tabs.tabRect(pressed).size()));
        QCOMPARE(tab->state().selected, pressed == from);
        // childAt takes screen coordinates, so the centre of the tab's rectangle must find that
        // tab.
        QCOMPARE(control->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);

        QAccessibleActionInterface* actions = tab->actionInterface();
        QVERIFY(actions);
        // The press action is listed only while the control is enabled. doAction is still called
        // on a disabled control, where it must leave the tab unchanged.
        QCOMPARE(actions->actionNames(), enabled ? QStringList{QAccessibleActionInterface::pressAction()} : QStringList());
        actions->doAction(QAccessibleActionInterface::pressAction());
        const int expected = enabled ? pressed : from;
        QCOMPARE(tabs.tab(), expected);
        QCOMPARE(spy.count(), expected == from ? 0 : 1);
        QVERIFY(tabs.page(expected)->isVisible());
        QCOMPARE(tab->state().selected, expected == pressed);
    }

    // The style draws a chosen tab on downwards to meet the pane; nothing of that may reach past
    // its own row, whichever row it stands in.
    void thePaneBelowTheRowsIsOneColourWhicheverTabIsChosen_data() {
        QTest::addColumn<int>("tab");
        // The chosen tabs spread over the start, middle and end of the index range, so they stand
        // in different rows and columns.
        for (int t : {0, 4, 6, 10, 16, 17}) QTest::addRow("tab %d", t) << t;
    }
    void thePaneBelowTheRowsIsOneColourWhicheverTabIsChosen() {
        QFETCH(int, tab);
        // The barcode page's control, without the controls that stand on its pages.
        test::BarcodePage p;
        const MultiRowTab* real = p.page->SSTab1;
        // A fresh control copies the real one's tab count, row size, captions, tab height and
        // size, so only the tabs and the pane are drawn.
        MultiRowTab tabs(real->tabCount(), real->tabsPerRow());
        for (int t = 0; t < tabs.tabCount(); ++t) tabs.setTabCaption(t, real->tabCaption(t));
        tabs.setTabHeight(real->tabHeight());
        tabs.resize(real->size());
        tabs.setTab(tab);
        const QImage image = tabs.grab().toImage();

        const QRect pane = tabs.paneRect();
        const int rowsBottom = tabs.rowCount() * tabs.tabHeight();
        // The pane's top must start above the rows' bottom, so its frame overlaps the last row.
        QVERIFY(pane.top() < rowsBottom);
        // Inside the frame's outline and its inner highlight; deeper than a row-3 tab reaches.
        const QRect inside(pane.left() + 2, rowsBottom, pane.width() - 4, qMin(4 * tabs.tabHeight(), pane.bottom() - 3 - rowsBottom));
        // The reference colour is read 8 pixels above the pane's bottom, at its centre, away from
        // any tab.
        const QRgb paneColour = image.pixel(inside.center().x(), pane.bottom() - 8);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                QVERIFY2(image.pixel(x, y) == paneColour,
                         qPrintable(QStringLiteral("pane pixel %1,%2 is %3, not %4")
                                        .arg(x).arg(y).arg(image.pixel(x, y), 8, 16).arg(paneColour, 8, 16)));

        // The frame's top line runs unbroken but where a chosen tab of the last row joins the pane.
        const QRect chosen = tabs.tabRect(tab);
        // Only a tab of the last row stands directly on the pane, so only such a tab may break the
        // frame's top line.
        const bool joins = tab / tabs.tabsPerRow() == tabs.rowCount() - 1;
        // The line's reference pixel is taken at the right when the joining tab starts within 10
        // pixels of the left edge, where the tab would cover pane.left() + 4.
        const QRgb line = image.pixel(joins && chosen.left() < 10 ? pane.right() - 4 : pane.left() + 4, pane.top());
        for (int x = pane.left() + 4; x <= pane.right() - 4; ++x) {
            // A joining tab's span, widened by one pixel on each side, may break the line, so it
            // is skipped.
            if (joins && x >= chosen.left() - 1 && x <= chosen.right() + 1) continue;
            QVERIFY2(image.pixel(x, pane.top()) == line, qPrintable(QStringLiteral("frame line broken at %1").arg(x)));
        }
        // As on a QTabWidget, the chosen tab's foot has the pane's colour.
        QCOMPARE(image.pixel(chosen.left() + 2, chosen.bottom() - 1), paneColour);
    }

    // Captions of two lines fill the low rows of the barcode page; none may lose a line's foot.
    void everyCaptionOfTheBarcodePageShowsWhole() {
        test::BarcodePage p;
        const MultiRowTab* tabs = p.page->SSTab1;
        const QFontMetrics metrics(tabs->font());
        for (int t = 0; t < tabs->tabCount(); ++t) {
            // Each caption rectangle must lie inside its tab, and the bounding box of the centred,
            // word-wrapped text must lie inside the caption; a failure reports the height needed
            // against the height available.
            const QRect caption = tabs->captionRect(t);
            QVERIFY(tabs->tabRect(t).contains(caption));
            const QRect text = metrics.boundingRect(caption, Qt::AlignCenter | Qt::TextWordWrap, tabs->tabCaption(t));
            QVERIFY2(caption.contains(text), qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3")
                                                            .arg(tabs->tabCaption(t)).arg(text.height()).arg(caption.height())));
        }
    }

    // On the barcode page a press or a key shows the tab as a click on it does.
    void theBarcodePageTurnsAlikeByClickPressAndKeys_data() {
        QTest::addColumn<QString>("means");
        for (const char* m : {"click", "press", "keys"}) QTest::newRow(m) << QString::fromLatin1(m);
    }
    void theBarcodePageTurnsAlikeByClickPressAndKeys() {
        QFETCH(QString, means);
        SettingsImage image = test::patternImage();
        image.set(2, 0x00); // EAN-8 switched off
        image.set(11, 0x02);
        test::BarcodePage p(image);
        // Starting on tab 7, one row down is 13, the tab that the click and the press also reach.
        p.showTab(7);
        QSignalSpy spy(p.page->SSTab1, &MultiRowTab::Click);
        if (means == QLatin1String("click")) {
            p.showTab(13);
        } else if (means == QLatin1String("press")) {
            // The tabs come first among the control's accessible children, so child 13 is tab 13.
            QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(p.page->SSTab1)->child(13);
            QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("EAN-8 / JAN-8"));
            tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            p.page->SSTab1->setFocus();
            QTest::keyClick(p.page->SSTab1, Qt::Key_Down);
        }
        // Whatever the means, the page reports tab 13 and Click fires once. Tab 13's controls are
        // set up alike from the image: Check2[37] is unchecked and shown, and Option4[0] is
        // checked but disabled.
        QCOMPARE(p.page->currentTab(), 13);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!p.page->Check2[37]->isChecked());
        QVERIFY(!p.page->Option4[0]->isEnabled());
        QVERIFY(p.page->Option4[0]->isChecked());
        QVERIFY(p.page->Check2[37]->isVisible());
    }
};

QTEST_MAIN(TestMultiRowTab)
#include "tst_multirowtab.moc"
