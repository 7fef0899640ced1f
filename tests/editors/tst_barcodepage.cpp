#include "Docking.h"
#include "SettingPageFixture.h"
#include "Twips.h"

#include <QCheckBox>
#include <QPushButton>

using namespace hvx;
using namespace hvx::test;

namespace {

// Every tab switched on: all its controls take part, but for the length box of the mode not
// chosen. Interleaved keeps its lengths in four digits, the other two-of-five tabs in six.
SettingsImage everythingOn() {
    SettingsImage img = patternImage();
    img.set(2, 0xFF);
    img.set(3, 0xFF);
    img.setBits(5, 0x40, 0x40);
    img.setBits(7, 0x24, 0x20);
    img.setBits(8, 0x09, 0x09);
    return img;
}

// The focusable controls of the Code ID tab as laid out: each line of checks across the three
// columns, then the line of boxes and pad buttons below it. "Code 4" can never be switched on.
QStringList codeIdControls() {
    QStringList names;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column)
            if (5 * column + row != 7) names << QStringLiteral("Check2_%1").arg(47 + 5 * column + row);
        for (int column = 0; column < 3; ++column)
            if (const int entry = 5 * column + row; entry != 7)
                names << QStringLiteral("TB_%1").arg(entry) << QStringLiteral("CB4_%1").arg(entry);
    }
    return names;
}

} // namespace

class TestBarcodePage : public QObject {
    Q_OBJECT
private slots:
    void loadTurnsToTheFirstTabAndShowsIt() {
        TestApp t;
        t.state().SettingCells = patternImage();
        // Built by hand so that a probe can watch the first tab's show step.
        auto* page = new frmBarcode;
        QStringList shown;
        page->tabBindings(0).custom({[&](const SettingsImage& c) { shown << QString::number(c[5]); }, {}, {}, {}});
        QCOMPARE(page->currentTab(), 16);
        page->Form_Load();
        QCOMPARE(page->currentTab(), 0);
        QCOMPARE(shown, QStringList{QString::number(patternImage()[5])});
        QCOMPARE(page->HexDigits, QStringLiteral("0123456789ABCDEF"));

        // Turning to the tab that is current runs nothing; another tab and back shows again.
        page->setCurrentTab(0);
        QCOMPARE(shown.size(), 1);
        page->setCurrentTab(4);
        page->setCurrentTab(0);
        QCOMPARE(shown.size(), 2);
        delete page;
    }

    void theTabControlFillsThePage() {
        BarcodePage p;
        MultiRowTab* tabs = p.page->SSTab1;
        QCOMPARE(tabs->tabCount(), 18);
        QCOMPARE(tabs->rowCount(), 3);
        QCOMPARE(tabs->tabHeight(), tw(500));
        QCOMPARE(tabs->geometry(), QRect(tw(50), 0, p.page->width() - tw(50), p.page->height()));
        const QStringList captions = {
            "Code 39 / Code 32", "Interleaved 2 of 5", "Industrial 2 of 5 / IATA", "Matrix 2 of 5", "China Postage",
            "Code 128",          "Code 11",            "Code 93",                  "MSI- PLESSEY",  "CODABAR / NW7",
            "CODE 4",            "EAN-13/ JAN-13",     "UPC-A",                    "EAN-8 / JAN-8", "UPC-E",
            "ISBN/ISSN",         "Code ID Setting",    "RSS-14"};
        for (int i = 0; i < 18; ++i) QCOMPARE(tabs->tabCaption(i), captions[i]);
        QVERIFY(p.t.app().forms.isLoaded(QStringLiteral("frmBarcode")));
    }

    void noControlCoversTheRowsOfTabs() {
        BarcodePage p;
        MultiRowTab* tabs = p.page->SSTab1;
        const int rowsBottom = tabs->rowCount() * tabs->tabHeight();
        for (int t = 0; t < tabs->tabCount(); ++t) {
            tabs->setTab(t);
            for (QWidget* w : tabs->page(t)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->isHidden()) continue;
                // A control over a tab's caption would catch the clicks meant for that tab.
                QVERIFY2(w->geometry().top() >= rowsBottom,
                         qPrintable(QStringLiteral("tab %1: %2 at %3").arg(t).arg(w->objectName()).arg(w->y())));
            }
        }
    }

    void buttonsStandAtTheSamePlaceOnEveryTab() {
        BarcodePage p;
        // Wherever the buttons stood before, showing a tab puts its two buttons in place.
        for (int t = 0; t < 18; ++t) {
            p.page->Command1[t]->move(tw(100 + 15 * t), tw(200));
            p.page->Command2[t]->move(tw(300), tw(400 + 15 * t));
        }
        for (int step = 1; step <= 18; ++step) {
            const int t = step % 18;
            p.showTab(t);
            QCOMPARE(p.page->currentTab(), t);
            QCOMPARE(p.page->Command1[t]->text(), QStringLiteral("Accept"));
            QCOMPARE(p.page->Command2[t]->text(), QStringLiteral("Default"));
            QCOMPARE(p.page->Command1[t]->geometry(), QRect(tw(3780), tw(5160), tw(1335), tw(495)));
            QCOMPARE(p.page->Command2[t]->geometry(), QRect(tw(5775), tw(5160), tw(1335), tw(495)));
            QVERIFY(p.page->Command1[t]->isVisible());
            // The buttons lie on their own tab, in the tab control's coordinates.
            QCOMPARE(p.page->Command1[t]->parentWidget(), p.page->SSTab1->page(t));
            QCOMPARE(p.page->SSTab1->page(t)->geometry(), p.page->SSTab1->rect());
        }
    }

    void acceptOnATabWithNoCellsStillEndsAsAccepted() {
        BarcodePage p(patternImage());
        p.showTab(10);
        QCOMPARE(p.page->SSTab1->tabCaption(10), QStringLiteral("CODE 4"));
        p.accept(10);
        QVERIFY(p.cells() == patternImage());
        QVERIFY(p.state().SettingsModified);
        QCOMPARE(p.t.dialogs.messages.size(), 1);
        QCOMPARE(p.t.dialogs.last().text, QStringLiteral("O.K. "));
        QCOMPARE(p.t.dialogs.last().icon, MsgIcon::Information);
        QCOMPARE(p.t.dialogs.last().buttons, MsgButtons::OK);
        QCOMPARE(p.t.dialogs.last().title, QString());
    }

    void defaultAnsweredNoChangesNoControl_data() {
        QTest::addColumn<int>("tab");
        for (int t = 1; t <= 4; ++t) QTest::addRow("tab %d", t) << t;
    }
    void defaultAnsweredNoChangesNoControl() {
        QFETCH(int, tab);
        BarcodePage p(patternImage());
        p.showTab(tab);
        const QStringList before = p.snapshot(tab);
        p.pressDefault(tab, MsgAnswer::No);
        QCOMPARE(p.snapshot(tab), before);
        const ShownMessage& q = p.t.dialogs.last();
        QCOMPARE(q.text, QStringLiteral("Current settings will be changed to factory default. Are you sure ?(Y/N) "));
        QCOMPARE(q.buttons, MsgButtons::YesNo);
        QCOMPARE(q.icon, MsgIcon::Information);
        QCOMPARE(q.title, QStringLiteral("Preamble & Postamble"));
        QVERIFY(p.cells() == patternImage());
        QVERIFY(!p.state().SettingsModified);
    }

    void defaultIsForgottenAtTheNextShowing_data() {
        QTest::addColumn<bool>("byActivation");
        QTest::newRow("another tab and back") << false;
        QTest::newRow("another page and back") << true;
    }
    void defaultIsForgottenAtTheNextShowing() {
        QFETCH(bool, byActivation);
        BarcodePage p(patternImage());
        p.showTab(2);
        const QStringList shown = p.snapshot(2);
        p.pressDefault(2, MsgAnswer::Yes);
        QVERIFY(p.snapshot(2) != shown);
        QVERIFY(p.cells() == patternImage());
        QVERIFY(!p.state().SettingsModified);
        if (byActivation) {
            ActivatePage(p.page);
        } else {
            p.showTab(7);
            p.showTab(2);
        }
        QCOMPARE(p.snapshot(2), shown);
        QVERIFY(p.cells() == patternImage());
    }

    void onlyTheAcceptedTabIsStored() {
        BarcodePage p(patternImage());
        p.showTab(1);
        const QStringList interleaved = p.snapshot(1);
        p.page->Check2[0]->toggle(); // Interleaved "Enable"
        p.page->Check2[2]->toggle(); // Interleaved "Verify Checksum"
        p.showTab(3);
        p.page->Check2[9]->toggle(); // Matrix "Enable"
        p.page->Check2[7]->toggle(); // Matrix "Verify Checksum"
        p.accept(3);

        SettingsImage expected = patternImage();
        expected.set(2, expected[2] ^ 0x08);
        expected.set(7, expected[7] ^ 0x40);
        QVERIFY(p.cells() == expected);
        // The other tab's edits are gone at its next showing.
        p.showTab(1);
        QCOMPARE(p.snapshot(1), interleaved);
    }

    // From the row of tabs Tab walks the chosen tab's controls as they are laid out (rows top
    // down, each row left to right, a frame's controls together; of a group of options only
    // the one Qt lets Tab reach), then "Accept" and "Default", then leaves the page. Shift+Tab
    // walks the same way back to the row of tabs.
    void tabWalksTheControlsAsLaidOutThenTheButtons_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("controls");
        const auto row = [](int tab, const QStringList& controls, bool on = true) {
            QTest::addRow("tab %d%s", tab, on ? "" : ", switched off") << tab << on << controls;
        };
        row(0, {"Check1_0", "Check1_1", "Check1_2", "Check1_3", "Check1_4", "Check1_5", "Check1_6"});
        row(1, {"Check2_0", "Check2_1", "Check2_2", "Option6_0", "Text1_0", "Command3_0"});
        row(1, {"Check2_0"}, false);
        row(2, {"Check2_5", "Check2_4", "Check2_6", "Check2_3", "Option6_3", "Text1_3", "Command3_3"});
        row(3, {"Check2_9", "Check2_8", "Check2_7", "Option6_5", "Text1_5", "Command3_5"});
        row(4, {"Check2_12", "Check2_11", "Check2_10", "Option6_7", "Text1_7", "Command3_7"});
        row(5, {"Check2_15", "Check2_14", "Check2_13"});
        row(6, {"Check2_16", "Option1_0", "Check2_17", "Check2_18"});
        row(7, {"Check2_20", "Check2_19"});
        row(8, {"Check2_21", "Check2_22", "Option2_0", "Option2_5"});
        row(9, {"Check2_23", "Check2_24", "Option3_0"});
        row(10, {"Check2_25"});
        row(11, {"Check2_26", "Check2_30", "Check2_27", "Check2_31", "Check2_28", "Check2_29"});
        row(12, {"Check2_32", "Check2_36", "Check2_33", "Check2_34", "Check2_35"});
        row(13, {"Check2_37", "Option4_0", "Check2_38", "Check2_39", "Check2_40"});
        row(14, {"Check2_44", "Check2_45", "Check2_43", "Check2_42", "Check2_41"});
        row(15, {"Check2_46"});
        row(16, codeIdControls());
        row(17, {"Check3_0", "Check3_1", "Check3_2"});
    }
    void tabWalksTheControlsAsLaidOutThenTheButtons() {
        QFETCH(int, tab);
        QFETCH(bool, on);
        QFETCH(QStringList, controls);
        SettingsImage image = everythingOn();
        if (!on) image.set(2, 0);
        SettingPage<frmBarcode> p(1, QStringLiteral("frmBarcode"), image);
        p.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.main));
        MultiRowTab* tabs = p.page->SSTab1;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        QCOMPARE(p.page->currentTab(), tab);
        tabs->setFocus(Qt::MouseFocusReason);
        QVERIFY(tabs->hasFocus());

        const QStringList forward =
            QStringList(controls) << QStringLiteral("Command1_%1").arg(tab) << QStringLiteral("Command2_%1").arg(tab);
        QStringList walked;
        for (qsizetype i = 0; i < forward.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, forward);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* after = QApplication::focusWidget();
        QVERIFY(after && after != p.page && !p.page->isAncestorOf(after));

        QStringList backward;
        for (auto it = forward.crbegin(); it != forward.crend(); ++it) backward << *it;
        backward << tabs->objectName();
        walked.clear();
        for (qsizetype i = 0; i < backward.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, backward);
        QCOMPARE(p.page->currentTab(), tab);
    }

    void aFileOpenedMeanwhileShowsAtTheNextActivation() {
        BarcodePage p(defaultMagImage());
        p.showTab(4);
        QVERIFY(!p.page->Check2[12]->isChecked());

        SettingsImage file = defaultMagImage();
        file.set(3, file[3] | 0x20); // China Postage on
        file.set(25, 0x12);
        const QString path = p.t.folder.filePath(QStringLiteral("other.msr"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(settingsFileText(file));
        out.close();
        QVERIFY(LoadSettingsFile(p.cells(), path));

        // Nothing re-reads the image until the page becomes active again.
        QVERIFY(!p.page->Check2[12]->isChecked());
        ActivatePage(p.page);
        QVERIFY(p.page->Check2[12]->isChecked());
        QCOMPARE(p.page->Text1[6]->text(), QStringLiteral("1228"));
    }
};

QTEST_MAIN(TestBarcodePage)
#include "tst_barcodepage.moc"
