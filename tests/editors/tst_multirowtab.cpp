#include "MultiRowTab.h"

#include <QSignalSpy>
#include <QTest>

using namespace hvx;

class TestMultiRowTab : public QObject {
    Q_OBJECT
private slots:
    void tabsStandInRowsFromTheTop() {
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
        tabs.setProperty("Tab", to);
        QCOMPARE(tabs.tab(), expectedTab);
        QCOMPARE(spy.count(), clicks);
        if (clicks) QCOMPARE(spy.first().first().toInt(), from);
    }

    void onlyTheCurrentTabsPageIsVisible() {
        MultiRowTab tabs(18, 6);
        tabs.resize(600, 400);
        tabs.show();
        tabs.setTab(7);
        for (int t = 0; t < 18; ++t) {
            QCOMPARE(tabs.page(t)->isVisible(), t == 7);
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
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(tabs.tab(), 14);
        QCOMPARE(spy.count(), 1);
    }

    void aClickOnAnEmptySpotOfAPageReachesTheTabs() {
        MultiRowTab tabs(18, 6);
        tabs.resize(600, 400);
        tabs.setTabHeight(40);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        // The page covers the tabs; a click there is passed on to the control.
        QTest::mouseClick(tabs.page(0), Qt::LeftButton, {}, tabs.tabRect(9).center());
        QCOMPARE(tabs.tab(), 9);
    }

    void arrowKeysMoveBetweenNeighbours() {
        MultiRowTab tabs(18, 6);
        tabs.setTab(6);
        QTest::keyClick(&tabs, Qt::Key_Left);
        QCOMPARE(tabs.tab(), 5);
        QTest::keyClick(&tabs, Qt::Key_Right);
        QTest::keyClick(&tabs, Qt::Key_Right);
        QCOMPARE(tabs.tab(), 7);
        tabs.setTab(17);
        QTest::keyClick(&tabs, Qt::Key_Right);
        QCOMPARE(tabs.tab(), 17);
    }
};

QTEST_MAIN(TestMultiRowTab)
#include "tst_multirowtab.moc"
