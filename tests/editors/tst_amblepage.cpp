/*
 * Tests of frmAmble, the page that shows settings cells 80 to 95 as sixteen character buttons,
 * each with a hex box. AmblePage fills the image with filler values, puts the given values in
 * cells 80–95, creates and shows the page, and activates it. Activation is when the buttons and
 * boxes are filled from the cells. Tests then press buttons, driving the ASCII chart through
 * whenChartOpens, or click Accept (Command1) or Default (Command2). They compare captions, boxes,
 * recorded dialogs and cells. Only Accept and a confirmed Default change cells and
 * SettingsModified.
 */
#include "ChartDriver.h"
#include "CoreForms.h"
#include "Docking.h"
#include "EditorForms.h"
#include "MDIfrmMain.h"
#include "TestApp.h"
#include "Twips.h"
#include "frmAmble.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace hvx;
using namespace hvx::test;

namespace {

// The element indexes actually shown, 0–7 then 10–17 (those with k % 10 < 8). Entry i of this list
// is the element for cell 80 + i.
constexpr std::array<int, 16> Visible = frmAmble::Visible;

// The page as the program creates it, shown and activated, on an image holding `cells80to95`
// in cells 80 to 95 and other values around them.
struct AmblePage {
    TestApp t;
    frmAmble* page = nullptr;

    explicit AmblePage(const QList<int>& cells80to95 = {}, bool rs232 = true) {
        // Filler (i * 37 + 11) & 0xFF, e.g. cell 0 holds 11 and cell 1 holds 48, so a write
        // outside cells 80–95 shows up as a changed value.
        for (int i = 0; i < SettingsImage::SettingCount; ++i) cells().set(i, (i * 37 + 11) & 0xFF);
        // A list shorter than sixteen leaves the remaining cells of 80–95 at their filler values.
        for (int i = 0; i < cells80to95.size(); ++i) cells().set(80 + i, cells80to95[i]);
        // Chooses which presentation of character names the page shows.
        t.state().Rs232Mode = rs232;
        registerEditorForms(t.app().forms);
        page = t.app().forms.get<frmAmble>(QStringLiteral("frmAmble"));
        page->show();
        // Activation comes after the cells and mode are set, because activation is when the page
        // reads them.
        ActivatePage(page);
    }

    AppState& state() { return t.state(); }
    SettingsImage& cells() { return t.state().SettingCells; }
    QList<int> cells80to95() const {
        QList<int> c;
        // Goes through t.application because this method is const and state() is not.
        for (int n = 80; n <= 95; ++n) c << t.application->state.SettingCells[n];
        return c;
    }
    // What the sixteen buttons show and the boxes hold, in element order.
    QStringList captions() const {
        QStringList s;
        // Walks Visible, so entry i of the result matches cell 80 + i.
        for (int k : Visible) s << page->Preamble[k]->text();
        return s;
    }
    QStringList boxes() const {
        QStringList s;
        for (int k : Visible) s << page->Text1[k]->text();
        return s;
    }
};

QList<int> sixteen(int value) { return QList<int>(16, value); }

} // namespace

class TestAmblePage : public QObject {
    Q_OBJECT
private slots:
    void controlsStandAtTheirPlaces() {
        AmblePage p;
        frmAmble* page = p.page;
        QCOMPARE(page->Label1->text(), QStringLiteral("Preamble & Postamble"));
        QCOMPARE(page->Label2->text(), QStringLiteral("Preamble Setting :"));
        QCOMPARE(page->Label3->text(), QStringLiteral("Postamble Setting :"));
        QCOMPARE(page->Label4->text(),
                 QStringLiteral("(Click button to set preamble character or postamble character )  "));
        QVERIFY(page->Label1->font().bold() && page->Label2->font().bold());
        QCOMPARE(page->Label1->font().pointSize(), 18);
        QCOMPARE(page->Label3->font().pointSize(), 12);
        for (int k = 0; k < frmAmble::Elements; ++k) {
            // Elements 8, 9, 18 and 19 stay hidden.
            const bool visible = k % 10 < 8;
            QCOMPARE(page->Preamble[k]->isVisibleTo(page), visible);
            QCOMPARE(page->Text1[k]->isVisibleTo(page), visible);
            // Columns step 930 twips from 690, and elements below 10 sit in the first row. Example
            // k = 12: x = tw(690 + 2 * 930) = tw(2550), y = tw(3780).
            const QRect place(tw(690 + 930 * (k % 10)), tw(k < 10 ? 1995 : 3780), tw(645), tw(375));
            QCOMPARE(page->Preamble[k]->geometry(), place);
            QVERIFY(place.contains(page->Text1[k]->geometry()));
            QCOMPARE(page->Preamble[k]->toolTip(), QStringLiteral("Click mouse right button to clear"));
        }
        // The hidden pairs keep their design text.
        for (int k : {8, 9, 18, 19}) QCOMPARE(page->Text1[k]->text(), QStringLiteral("&H00"));
        QCOMPARE(page->Command1->text(), QStringLiteral("Accept"));
        QCOMPARE(page->Command2->text(), QStringLiteral("Default"));
    }

    void activationPlacesTheButtons() {
        AmblePage p;
        p.page->Command1->move(0, 0);
        p.page->Command2->move(5, 5);
        ActivatePage(p.page); // a page standing alone counts every activation
        QCOMPARE(p.page->Command1->pos(), QPoint(tw(4480), tw(5200)));
        QCOMPARE(p.page->Command2->pos(), QPoint(tw(6480), tw(5200)));
    }

    // Any values in the cells, gaps and codes above 126 included: names in both presentations.
    void activationNamesEveryCell_data() {
        QTest::addColumn<bool>("rs232");
        QTest::addColumn<QStringList>("captions");
        const QStringList shownRs232{"NUL", "A", "NUL", "", "", "DEL", "~", "CR",
                                     "", "NUL", "&&", "SOH", "SUB", "FS", "SP", "!"};
        const QStringList shownKeyboard{" ", "A", " ", "", "", "", "~", "Enter",
                                        "", " ", "&&", "F 1", "", "S-Tab", "Space", "!"};
        QTest::newRow("RS-232") << true << shownRs232;
        QTest::newRow("keyboard") << false << shownKeyboard;
    }
    void activationNamesEveryCell() {
        QFETCH(bool, rs232);
        QFETCH(QStringList, captions);
        // The cells cover zeros between values, codes above 126, and "&" (38). The expected
        // caption for "&" is "&&" because a single "&" on a Qt button marks a mnemonic.
        const QList<int> cells{0, 0x41, 0, 200, 255, 127, 126, 13, 128, 0, 38, 1, 0x1A, 0x1C, 0x20, 0x21};
        AmblePage p(cells, rs232);
        QCOMPARE(p.captions(), captions);
        // Boxes show "&H" plus hex digits with no leading zero, e.g. 13 gives "&HD" and 200 gives
        // "&HC8".
        QCOMPARE(p.boxes(), (QStringList{"&H0", "&H41", "&H0", "&HC8", "&HFF", "&H7F", "&H7E", "&HD", "&H80", "&H0",
                                         "&H26", "&H1", "&H1A", "&H1C", "&H20", "&H21"}));
        // "&" stands once on the button and in its accessible name.
        QAccessibleInterface* amp = QAccessible::queryAccessibleInterface(p.page->Preamble[12]);
        QVERIFY(amp);
        QCOMPARE(amp->text(QAccessible::Name), QStringLiteral("&"));
        // Showing changes nothing.
        QCOMPARE(p.cells80to95(), cells);
        QVERIFY(!p.state().SettingsModified);
        // Activation reads the mode and leaves it unchanged.
        QCOMPARE(p.state().Rs232Mode, rs232);
    }

    // Left opens the chart; any other button clears; every press chooses the RS-232
    // presentation. The keyboard and assistive tools press as the left button does.
    void pressOnACharacterButton_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("chartPicks"); // the chart picks "&"; else it is closed
        QTest::addColumn<bool>("chartShown");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("box");
        QTest::newRow("left, pick") << "left" << true << true << "&&" << "&H26";
        QTest::newRow("left, closed") << "left" << false << true << "Enter" << "&HD";
        QTest::newRow("right") << "right" << true << false << "NULL" << "0";
        QTest::newRow("middle") << "middle" << true << false << "NULL" << "0";
        QTest::newRow("Space, pick") << "space" << true << true << "&&" << "&H26";
        QTest::newRow("assistive press, pick") << "access" << true << true << "&&" << "&H26";
        QTest::newRow("assistive press, closed") << "access" << false << true << "Enter" << "&HD";
    }
    void pressOnACharacterButton() {
        QFETCH(QString, how);
        QFETCH(bool, chartPicks);
        QFETCH(bool, chartShown);
        QFETCH(QString, caption);
        QFETCH(QString, box);
        // The page starts in the keyboard presentation so that the switch to RS-232 on a press is
        // visible.
        QList<int> cells = sixteen(0);
        cells[3] = 13;  // element 3, the one pressed
        // Entry 11 of the list is element 13; it is the second CR, whose caption must also change
        // to "CR" on reactivation.
        cells[11] = 13; // element 13
        AmblePage p(cells, false);
        const QStringList before = p.captions();
        const int k = 3;
        ChartRun run;
        {
            // The scope owns the chart timer, so leaving the block ends the arrangement even when
            // no chart opened (the right and middle rows).
            QObject scope;
            whenChartOpens(&scope, run, [chartPicks](sfrmASC* chart) {
                // The data rows state that this cell picks "&".
                if (chartPicks) pressCell(chart, Qt::LeftButton, 7, 3);
            });
            QPushButton* button = p.page->Preamble[k];
            if (how == "left") QTest::mousePress(button, Qt::LeftButton);
            else if (how == "right") QTest::mousePress(button, Qt::RightButton);
            else if (how == "middle") QTest::mousePress(button, Qt::MiddleButton);
            else if (how == "space") {
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
            } else {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
                QVERIFY(a && a->actionInterface());
                a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
            // The assistive press clicks the button a moment later.
            if (how == "access") QTRY_VERIFY(run.shown);
            // Lets any pending event run before the scope and its timer go away.
            QCoreApplication::processEvents();
        }
        QCOMPARE(run.shown, chartShown);
        // Every kind of press switches to the RS-232 presentation, even one that only clears.
        QVERIFY(p.state().Rs232Mode);
        QCOMPARE(p.page->Preamble[k]->text(), caption);
        QCOMPARE(p.page->Text1[k]->text(), box);
        // The other buttons keep their names until the next activation; no cell changes.
        QStringList others = p.captions();
        QStringList othersBefore = before;
        // The pressed element is dropped from both lists, since only its caption is expected to
        // change.
        others.removeAt(k);
        othersBefore.removeAt(k);
        QCOMPARE(others, othersBefore);
        QCOMPARE(p.cells80to95(), cells);
        QVERIFY(!p.state().SettingsModified);
        // The next activation shows the cells again, in the RS-232 presentation.
        ActivatePage(p.page);
        // Reactivation names both CR cells in the RS-232 presentation, where the keyboard
        // presentation showed "Enter".
        QCOMPARE(p.page->Preamble[k]->text(), QStringLiteral("CR"));
        QCOMPARE(p.page->Preamble[13]->text(), QStringLiteral("CR"));
        QCOMPARE(p.page->Text1[k]->text(), QStringLiteral("&HD"));
    }

    void pickThenAcceptStoresTheCharacter() {
        AmblePage p(sixteen(0));
        ChartRun run;
        QObject scope;
        // A right press on a chart cell also picks; this cell gives "A".
        whenChartOpens(&scope, run, [](sfrmASC* chart) { pressCell(chart, Qt::RightButton, 2, 5); });
        QTest::mousePress(p.page->Preamble[10], Qt::LeftButton);
        QVERIFY(run.shown);
        QCOMPARE(p.page->Preamble[10]->text(), QStringLiteral("A"));
        p.page->Command1->click();
        QList<int> expected = sixteen(0);
        // Element 10 is entry 8 of Visible, so the pick lands in cell 88.
        expected[8] = 0x41;
        QCOMPARE(p.cells80to95(), expected);
        QVERIFY(p.state().SettingsModified);
    }

    // Only the buttons change the boxes: the boxes take neither the focus nor typing.
    void boxesTakeNoFocusNorTyping() {
        AmblePage p(sixteen(0x41));
        frmAmble* page = p.page;
        QVERIFY(QTest::qWaitForWindowActive(page));
        for (int k : Visible) {
            QTest::mouseClick(page->Text1[k], Qt::LeftButton);
            QVERIFY(!page->Text1[k]->hasFocus());
            // Each key on its own: a Backspace after a typed digit would hide the digit.
            QTest::keyClicks(page->Text1[k], QStringLiteral("7"));
            QCOMPARE(page->Text1[k]->text(), QStringLiteral("&H41"));
            QTest::keyClick(page->Text1[k], Qt::Key_Backspace);
            QCOMPARE(page->Text1[k]->text(), QStringLiteral("&H41"));
            // Nor can an assistive tool write into a box.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(page->Text1[k]);
            QVERIFY(a);
            a->setText(QAccessible::Value, QStringLiteral("&H7E"));
            QCOMPARE(page->Text1[k]->text(), QStringLiteral("&H41"));
        }
        // Tab goes from button to button, then to "Accept" and "Default".
        page->Preamble[0]->setFocus();
        QList<QWidget*> order{page->Preamble[0]};
        // Seventeen Tab presses: the fifteen other character buttons, then Accept and Default.
        // With the starting button that makes eighteen widgets.
        for (int i = 0; i < 17; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        QList<QWidget*> expected;
        for (int k : Visible) expected << page->Preamble[k];
        expected << page->Command1 << page->Command2;
        QCOMPARE(order, expected);
    }

    // Accept checks all sixteen boxes first and writes the cells only when every one passes.
    void accept_data() {
        // Lists are indexed by entry (0–15), while focus is an element number, so entry 10 is
        // element 12.
        QTest::addColumn<QStringList>("texts"); // boxes of elements 0-7, then 10-17
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("focus");         // element whose button gets the focus, -1 none
        QTest::addColumn<QString>("selected");  // selected text of that element's box
        QTest::addColumn<QList<int>>("cells");  // cells 80 to 95 afterwards, empty: unchanged
        const QString ok = QStringLiteral("Preamble or Postamble Data Setting O.K.");
        const QString range = QStringLiteral("Value must be 0~255");
        const QString pre = QStringLiteral("Invalid Preamble string setting");
        const QString post = QStringLiteral("Invalid Postamble string setting");
        const int none = int(MsgIcon::None);
        const int critical = int(MsgIcon::Critical);
        const QStringList zeros(16, QStringLiteral("&H00"));
        // Starts from sixteen "&H00" boxes and replaces entries by list index, not element number.
        auto with = [&](std::initializer_list<std::pair<int, const char*>> set) {
            QStringList t = zeros;
            for (const auto& [i, s] : set) t[i] = QString::fromLatin1(s);
            return t;
        };
        auto cellsWith = [](std::initializer_list<std::pair<int, int>> set) {
            QList<int> c = sixteen(0);
            for (const auto& [i, v] : set) c[i] = v;
            return c;
        };
        QTest::newRow("all &H00") << zeros << ok << none << -1 << "" << sixteen(0);
        QTest::newRow("all empty") << QStringList(16, QString()) << ok << none << -1 << "" << sixteen(0);
        QTest::newRow("both rows full")
            << QStringList{"&H41", "&H42", "&H43", "&H44", "&H45", "&H46", "&H47", "&H48",
                           "&H61", "&H62", "&H63", "&H64", "&H65", "&H66", "&H67", "&HFF"}
            << ok << none << -1 << ""
            << QList<int>{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0xFF};
        QTest::newRow("one preamble character, postamble from its start")
            << with({{0, "&H41"}, {8, "&HD"}, {9, "&HA"}}) << ok << none << -1 << ""
            << cellsWith({{0, 0x41}, {8, 13}, {9, 10}});
        // Each row is checked on its own, so an empty preamble does not make the postamble a gap.
        QTest::newRow("empty preamble, postamble not compared with it")
            << with({{8, "&H2A"}}) << ok << none << -1 << "" << cellsWith({{8, 0x2A}});
        // Decimal text and lower-case "&h" are read, "xyz" counts as 0, and so does the zero after
        // it.
        QTest::newRow("cleared and decimal texts, nonsense counts as 0")
            << with({{0, "65"}, {1, "0"}, {8, "&h7e"}, {9, "xyz"}}) << ok << none << -1 << ""
            << cellsWith({{0, 65}, {8, 0x7E}});
        // Halves round to the even whole number: 65.5 and 66.5 both give 66; 254.6 gives 255.
        QTest::newRow("fractions round to the even whole number")
            << with({{0, "65.5"}, {1, "66.5"}, {2, "254.6"}}) << ok << none << -1 << ""
            << cellsWith({{0, 66}, {1, 66}, {2, 255}});
        QTest::newRow("limits 0 and 255") << with({{0, "255"}, {1, "&HFF"}}) << ok << none << -1 << ""
                                          << cellsWith({{0, 255}, {1, 255}});
        // Gaps, in both rows; nothing is written.
        QTest::newRow("preamble gap 41, 0, 42") << with({{0, "&H41"}, {1, "&H0"}, {2, "&H42"}}) << pre << critical << 2
                                                << "" << QList<int>{};
        QTest::newRow("preamble gap at the last element")
            << with({{0, "&H41"}, {1, "&H41"}, {2, "&H41"}, {3, "&H41"}, {4, "&H41"}, {5, "&H41"}, {7, "&H41"}})
            << pre << critical << 7 << "" << QList<int>{};
        QTest::newRow("preamble starting late") << with({{1, "&H41"}}) << pre << critical << 1 << "" << QList<int>{};
        // Entries 8–10 are elements 10–12; the "0" at element 11 makes element 12 the gap.
        QTest::newRow("postamble gap, preamble fine")
            << with({{0, "&H41"}, {8, "&H31"}, {9, "0"}, {10, "&H32"}}) << post << critical << 12 << ""
            << QList<int>{};
        QTest::newRow("postamble gap at the last element")
            << with({{8, "&H31"}, {9, "&H31"}, {10, "&H31"}, {11, "&H31"}, {12, "&H31"}, {13, "&H31"}, {14, ""},
                     {15, "&H31"}})
            << post << critical << 17 << "" << QList<int>{};
        QTest::newRow("postamble starting late") << with({{15, "&H7F"}}) << post << critical << 17 << ""
                                                 << QList<int>{};
        // Range refusals; nothing is written.
        QTest::newRow("256") << with({{0, "&H41"}, {3, "256"}}) << range << none << 3 << "256" << QList<int>{};
        // Entry 12 is element 14.
        QTest::newRow("999 in the postamble") << with({{0, "&H41"}, {12, "999"}}) << range << none << 14 << "999"
                                              << QList<int>{};
        QTest::newRow("-1 in the last element") << with({{15, "-1"}}) << range << none << 17 << "-1" << QList<int>{};
        QTest::newRow("&H100 in the first element") << with({{0, "&H100"}}) << range << none << 0 << "&H100"
                                                    << QList<int>{};
        QTest::newRow("255.5") << with({{0, "255.5"}}) << range << none << 0 << "255.5" << QList<int>{};
        QTest::newRow("-0.5") << with({{0, "-0.5"}}) << range << none << 0 << "-0.5" << QList<int>{};
        // The first failing element decides.
        QTest::newRow("refusal before a gap") << with({{1, "300"}, {3, "&H41"}}) << range << none << 1 << "300"
                                              << QList<int>{};
        QTest::newRow("gap before a refusal") << with({{1, "&H41"}, {3, "300"}}) << pre << critical << 1 << ""
                                              << QList<int>{};
        // The preamble's gap at element 2 is found before the postamble's refusal at element 10.
        QTest::newRow("preamble gap before a postamble refusal")
            << with({{2, "&H41"}, {8, "-5"}}) << pre << critical << 2 << "" << QList<int>{};
    }
    void accept() {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(int, focus);
        QFETCH(QString, selected);
        QFETCH(QList<int>, cells);
        // Every cell starts at 0x55, so a refusal is seen as all sixteen cells unchanged.
        const QList<int> before = sixteen(0x55);
        AmblePage p(before);
        QVERIFY(QTest::qWaitForWindowActive(p.page));
        // Sets the boxes directly, since they take no typing; entry i goes to element Visible[i].
        for (int i = 0; i < 16; ++i) p.page->Text1[Visible[i]]->setText(texts[i]);
        // A copy of the whole image, used to check that no cell outside 80–95 changes.
        const SettingsImage image = p.cells();
        p.page->Command1->click();

        QCOMPARE(p.t.dialogs.texts(), QStringList{message});
        QCOMPARE(int(p.t.dialogs.last().icon), icon);
        QCOMPARE(p.t.dialogs.last().title, QString());
        QCOMPARE(p.t.dialogs.last().buttons, MsgButtons::OK);
        const bool refused = cells.isEmpty();
        // Modified only when Accept writes; a refusal leaves it false.
        QCOMPARE(p.state().SettingsModified, !refused);
        QCOMPARE(p.cells80to95(), refused ? before : cells);
        // No other cell changes.
        for (int n = 0; n < SettingsImage::CellCount; ++n)
            if (n < 80 || n > 95) QCOMPARE(p.cells()[n], image[n]);
        if (focus >= 0) {
            QCOMPARE(QApplication::focusWidget(), p.page->Preamble[focus]);
            QCOMPARE(p.page->Text1[focus]->selectedText(), selected);
        }
    }

    void acceptWritesBackCellShownAtActivation() {
        // Cell 93 belongs to the job mode page too: Accept writes back what activation showed.
        QList<int> cells = sixteen(0);
        // Entries 8–15 get 0x38 to 0x3F, cells 88 to 95.
        for (int i = 8; i < 16; ++i) cells[i] = 0x30 + i;
        AmblePage p(cells);
        p.cells().set(93, 0x7A);
        // Cell 93 is entry 13, element 15, so the reactivated page shows "z" there.
        ActivatePage(p.page);
        QCOMPARE(p.page->Preamble[15]->text(), QStringLiteral("z"));
        p.page->Command1->click();
        // Accept writes back the value shown at activation, 0x7A in cell 93.
        cells[13] = 0x7A;
        QCOMPARE(p.cells80to95(), cells);
    }

    void defaultEmptiesBothStrings_data() {
        QTest::addColumn<bool>("rs232");
        QTest::addColumn<int>("answer");
        QTest::newRow("RS-232, yes") << true << int(MsgAnswer::Yes);
        QTest::newRow("keyboard, yes") << false << int(MsgAnswer::Yes);
        QTest::newRow("RS-232, no") << true << int(MsgAnswer::No);
        QTest::newRow("keyboard, no") << false << int(MsgAnswer::No);
    }
    void defaultEmptiesBothStrings() {
        QFETCH(bool, rs232);
        QFETCH(int, answer);
        QList<int> cells;
        // Cells 80–95 get 0x41 to 0x50.
        for (int i = 0; i < 16; ++i) cells << 0x41 + i;
        AmblePage p(cells, rs232);
        const QStringList captions = p.captions();
        const QStringList boxes = p.boxes();
        const SettingsImage image = p.cells();
        // The queued answer is used by the confirmation dialog that Default opens.
        p.t.dialogs.answers.push_back(MsgAnswer(answer));
        p.page->Command2->click();

        QCOMPARE(p.t.dialogs.texts(),
                 QStringList{"Current preamble and postamble setting will be changed to factory default. Are you sure "
                             "?(Y/N) "});
        QCOMPARE(p.t.dialogs.last().buttons, MsgButtons::YesNo);
        QCOMPARE(p.t.dialogs.last().icon, MsgIcon::Information);
        QCOMPARE(p.t.dialogs.last().title, QStringLiteral("Preamble & Postamble"));
        const bool yes = MsgAnswer(answer) == MsgAnswer::Yes;
        QCOMPARE(p.state().SettingsModified, yes);
        QCOMPARE(p.state().Rs232Mode, rs232);
        // After Yes, captions read "NULL" in RS-232 mode and are empty in keyboard mode. Boxes
        // read "&H00" and cells become 0. After No, all three stay as they were.
        QCOMPARE(p.captions(), yes ? QStringList(16, rs232 ? QStringLiteral("NULL") : QString()) : captions);
        QCOMPARE(p.boxes(), yes ? QStringList(16, QStringLiteral("&H00")) : boxes);
        QCOMPARE(p.cells80to95(), yes ? sixteen(0) : cells);
        for (int n = 0; n < SettingsImage::CellCount; ++n)
            if (n < 80 || n > 95) QCOMPARE(p.cells()[n], image[n]);
    }

    // With the core forms loaded, ShowPage places the page in the main window's client area,
    // docked to the right of the frmMenu panel.
    void dockedBesideTheMenu() {
        TestApp t;
        registerCoreForms(t.app().forms);
        registerEditorForms(t.app().forms);
        auto* main = qobject_cast<MDIfrmMain*>(t.app().forms.get(QStringLiteral("MDIfrmMain")));
        QVERIFY(main);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Set before the page is shown and activated, so element 0 reads "A".
        t.state().SettingCells.set(80, 0x41);
        Form* page = ShowPage(QStringLiteral("frmAmble"));
        QVERIFY(page);
        ActivatePage(page);
        Form* panel = t.app().forms.loaded(QStringLiteral("frmMenu"));
        QVERIFY(panel);
        QCOMPARE(page->parentWidget(), main->clientArea());
        QCOMPARE(page->geometry(),
                 QRect(panel->x() + panel->width(), panel->y(), main->innerWidth() - panel->width(),
                       main->innerHeight()));
        QCOMPARE(qobject_cast<frmAmble*>(page)->Preamble[0]->text(), QStringLiteral("A"));
        // The chart opens as a window of its own over the page.
        ChartRun run;
        QObject scope;
        bool ownWindow = false;
        // Records whether the chart is a window of its own rather than a child of the page.
        whenChartOpens(&scope, run, [&ownWindow](sfrmASC* chart) { ownWindow = chart->isWindow(); });
        QTest::mousePress(qobject_cast<frmAmble*>(page)->Preamble[1], Qt::LeftButton);
        QVERIFY(run.shown);
        QVERIFY(ownWindow);
    }
};

QTEST_MAIN(TestAmblePage)
#include "tst_amblepage.moc"
