/*
 * Drives the terminator page through the real main window and checks how it maps two setting cells
 * onto its two groups of radio options and back: cell 50 for the keyboard side and cell 39 for the
 * RS-232 side. The TerminatorPage fixture puts the settings image and the RS-232 mode flag into
 * the test state before the forms are registered. It then opens the main window and reaches and
 * activates the page by name, and activateAgain replays a later activation. Tests pick options
 * directly or by mouse and keys, then click Accept or a Default with a queued message-box answer.
 * They compare the whole image, so a write to any cell besides 50 and 39 fails.
 */
#include "BarcodePageFixture.h"
#include "CoreForms.h"
#include "Docking.h"
#include "EditorForms.h"
#include "MDIfrmMain.h"
#include "frmTerminator.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

using namespace hvx;
using namespace hvx::test;

namespace {

// The code each keyboard option stands for (the RS-232 option of element k stands for k).
const int KeyboardCodes[7] = {0, 1, 4, 5, 6, 7, 8};

// Lets data rows name a button; button() maps Accept, KeyboardDefault and Rs232Default to
// Command1, Command2 and Command3 in that order.
enum class Button { Accept, KeyboardDefault, Rs232Default };

// Returns a copy of img with cell 50 set to the keyboard code and cell 39 to the RS-232 code.
// Values are stored as given, so codes that no option stands for, such as 200 or 12, can be
// tested.
SettingsImage withTerminators(SettingsImage img, int keyboard, int rs232) {
    img.set(50, keyboard);
    img.set(39, rs232);
    return img;
}

// The selected element of a side, -1 for none.
template <std::size_t N> int selected(const std::array<QRadioButton*, N>& options) {
    // Starts at -1 so a side with no checked option reads as -1. The -2 return for a second
    // checked option never equals an expected index, so any comparison against it fails.
    int found = -1;
    for (std::size_t i = 0; i < N; ++i)
        if (options[i]->isChecked()) {
            if (found >= 0) return -2; // two at once: never right
            found = int(i);
        }
    return found;
}

// The main window open, the terminator page reached by its name, shown and active.
struct TerminatorPage {
    // Declared first, so it is constructed before and destroyed after the raw form pointers below.
    TestApp t;
    MDIfrmMain* main = nullptr;
    frmTerminator* page = nullptr;

    // Settings and mode are written into the state before the forms are registered and the window
    // opens, so the first activation already reads them. For example, cell 39 = 10 with rs232Mode
    // true opens on the RS-232 tab with EOT checked.
    TerminatorPage(const SettingsImage& image, bool rs232Mode) {
        t.state().SettingCells = image;
        t.state().Rs232Mode = rs232Mode;
        registerCoreForms(t.app().forms);
        registerEditorForms(t.app().forms);
        main = qobject_cast<MDIfrmMain*>(t.app().forms.get(QStringLiteral("MDIfrmMain")));
        main->show();
        // The page is shown only after the main window has become active.
        QVERIFY(QTest::qWaitForWindowActive(main));
        page = qobject_cast<frmTerminator*>(ShowPage(QStringLiteral("frmTerminator")));
        QVERIFY(page);
        // Activation fills both sides from cells 50 and 39 and turns the tab widget to the tab of
        // the current mode.
        ActivatePage(page);
    }

    // Returns a reference, so tests can replace the whole image between activations.
    SettingsImage& cells() { return t.state().SettingCells; }

    // The user goes to another page and comes back.
    void activateAgain() {
        // Activating frmBase first makes the following ActivatePage(page) a fresh activation. That
        // activation re-reads both cells and drops any pick not yet committed.
        ActivatePage(t.app().forms.get(QStringLiteral("frmBase")));
        ActivatePage(page);
    }

    QPushButton* button(Button b) const {
        switch (b) {
        case Button::Accept:
            return page->Command1;
        case Button::KeyboardDefault:
            return page->Command2;
        case Button::Rs232Default:
            return page->Command3;
        }
        // Reached only for a value outside the three enumerators.
        return nullptr;
    }

    // A click on an option's circle, as the user picks it.
    static void pick(QRadioButton* option) {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    void clickTab(int tab) {
        QTabBar* bar = page->SSTab1->tabBar();
        // Clicks the centre of the tab's rectangle, so the switch goes through the tab bar's own
        // mouse handling rather than setCurrentIndex.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
};

} // namespace

// Registers Button with the meta-type system so it can serve as a QTest data column and be read
// back by QFETCH.
Q_DECLARE_METATYPE(Button)

class TestTerminatorPage : public QObject {
    Q_OBJECT
private slots:
    // Checks the page as constructed, with no activation: captions, which widget each option and
    // button belongs to, and the design selection. That selection is no keyboard option and CR
    // (index 1) on the RS-232 side.
    void designStateAndCaptions() {
        TestApp t;
        // Built by hand: what the page holds before any activation.
        frmTerminator page;
        QCOMPARE(page.windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(page.Label1->text(), QStringLiteral("Terminator"));
        QCOMPARE(page.SSTab1->count(), 2);
        QCOMPARE(page.SSTab1->tabText(0), QStringLiteral("Keyboard"));
        QCOMPARE(page.SSTab1->tabText(1), QStringLiteral("RS-232"));
        QVERIFY(page.SSTab1->widget(0)->isAncestorOf(page.Frame1));
        QVERIFY(page.SSTab1->widget(1)->isAncestorOf(page.Frame2));

        const QStringList keyboard = {"NONE", "CR", "SPACE", "TAB", "ESC", "CTRL-C", "EXEC"};
        const QStringList rs232 = {"NONE", "CR",     "LF",          "CR/LF",        "SPACE", "TAB",
                                   "ESC",  "CTRL-C", "STX.....ETX", "XON.....XOFF", "EOT"};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(page.Option1[i]->text(), keyboard[i]);
            QCOMPARE(page.Option1[i]->parentWidget(), page.Frame1);
        }
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(page.Option2[i]->text(), rs232[i]);
            QCOMPARE(page.Option2[i]->parentWidget(), page.Frame2);
        }
        QCOMPARE(selected(page.Option1), -1);
        QCOMPARE(selected(page.Option2), 1);

        // Accept sits on the page itself, below the tab widget, while each Default button lives
        // inside its own tab.
        QCOMPARE(page.Command1->text(), QStringLiteral("Accept"));
        QCOMPARE(page.Command2->text(), QStringLiteral("Default"));
        QCOMPARE(page.Command3->text(), QStringLiteral("Default"));
        QVERIFY(page.SSTab1->widget(0)->isAncestorOf(page.Command2));
        QVERIFY(page.SSTab1->widget(1)->isAncestorOf(page.Command3));
        QCOMPARE(page.Command1->parentWidget(), &page);
        QVERIFY(page.Command1->y() >= page.SSTab1->geometry().bottom());
    }

    // The page must be the form registered under its name. It must fill the main window's inner
    // area to the right of the frmMenu panel: x at the panel's right edge, width equal to the
    // inner width minus the panel width, and the full inner height.
    void reachedByNameAndDockedBesideTheMenu() {
        TerminatorPage p(patternImage(), true);
        QCOMPARE(p.t.app().forms.loaded(QStringLiteral("frmTerminator")), p.page);
        Form* panel = p.t.app().forms.loaded(QStringLiteral("frmMenu"));
        QVERIFY(panel);
        QCOMPARE(p.page->geometry(), QRect(panel->x() + panel->width(), panel->y(),
                                           p.main->innerWidth() - panel->width(), p.main->innerHeight()));
        // Showing and activating it changes no cell.
        QVERIFY(p.cells() == patternImage());
        QVERIFY(!p.t.state().SettingsModified);
    }

    // One loop sweeps every byte on both sides: the keyboard cell gets value and the RS-232 cell
    // gets 255 - value. Before each activation the options get a selection that alternates with
    // parity. A side that cannot show its cell is therefore seen to keep the earlier pick rather
    // than land on a fixed option.
    void activationShowsWhatEachSideCanShow() {
        TerminatorPage p(patternImage(), true);
        // Every value of both cells, against two different earlier selections.
        for (int value = 0; value < 256; ++value) {
            const int keyboardBefore = value % 2 ? 3 : 6;
            const int rs232Before = value % 2 ? 9 : 2;
            p.page->Option1[keyboardBefore]->setChecked(true);
            p.page->Option2[rs232Before]->setChecked(true);
            p.cells() = withTerminators(patternImage(), value, 255 - value);
            p.activateAgain();

            // A keyboard cell found in KeyboardCodes shows the option at its position; for
            // example, 5 is element 3, TAB. Any other value (2, 3, 9..255) leaves the earlier
            // option checked.
            const int* code = std::find(std::begin(KeyboardCodes), std::end(KeyboardCodes), value);
            const int keyboard = code != std::end(KeyboardCodes) ? int(code - KeyboardCodes) : keyboardBefore;
            // An RS-232 cell of 0..10 shows the option of that index. For example, value 5 puts
            // 250 in cell 39, beyond 10, so option 9 stays checked because 5 is odd.
            const int rs232 = 255 - value <= 10 ? 255 - value : rs232Before;
            QCOMPARE(selected(p.page->Option1), keyboard);
            QCOMPARE(selected(p.page->Option2), rs232);
            // Activation only reads: the cells, the modified flag and the message list stay as
            // they were.
            QVERIFY(p.cells() == withTerminators(patternImage(), value, 255 - value));
        }
        QVERIFY(!p.t.state().SettingsModified);
        QVERIFY(p.t.dialogs.messages.isEmpty());
    }

    // Rows give both cells before, the options to pick (-1 keeps activation's choice) and both
    // cells after. A keyboard pick stores KeyboardCodes[pick], so 3 stores 5 and 6 stores 8; an
    // RS-232 pick stores its index. With no keyboard option shown, a commit leaves cell 50 as it
    // was (200, 2, 3). An RS-232 cell above 10 leaves the design CR checked, so Accept over 12
    // stores 1.
    void commitWritesBothCells_data() {
        QTest::addColumn<Button>("button");
        QTest::addColumn<int>("keyboardCell"); // before
        QTest::addColumn<int>("rs232Cell");    // before
        QTest::addColumn<int>("keyboardPick"); // -1: leave as activation shows it
        QTest::addColumn<int>("rs232Pick");
        QTest::addColumn<int>("keyboardAfter");
        QTest::addColumn<int>("rs232After");

        QTest::newRow("Accept: TAB and EOT") << Button::Accept << 1 << 1 << 3 << 10 << 5 << 10;
        QTest::newRow("Accept: EXEC and NONE") << Button::Accept << 0 << 3 << 6 << 0 << 8 << 0;
        QTest::newRow("Accept: NONE and STX/ETX") << Button::Accept << 8 << 0 << 0 << 8 << 0 << 8;
        QTest::newRow("Accept: as shown") << Button::Accept << 7 << 9 << -1 << -1 << 7 << 9;
        QTest::newRow("Accept: no keyboard option keeps LF") << Button::Accept << 2 << 5 << -1 << 2 << 2 << 2;
        QTest::newRow("Accept: design CR over a cell of 12") << Button::Accept << 200 << 12 << -1 << -1 << 200 << 1;
        // A Default stores CR (1) on its own side and, in the same commit, the shown selection of
        // the other side: here RS-232 option 9 gives 9 in cell 39.
        QTest::newRow("keyboard Default: also stores XON/XOFF")
            << Button::KeyboardDefault << 6 << 4 << 3 << 9 << 1 << 9;
        QTest::newRow("keyboard Default over no keyboard option")
            << Button::KeyboardDefault << 10 << 7 << -1 << -1 << 1 << 7;
        // The RS-232 Default stores 1 in cell 39, and keyboard option 4 is stored as its code 6.
        QTest::newRow("RS-232 Default: also stores ESC") << Button::Rs232Default << 5 << 10 << 4 << 10 << 6 << 1;
        QTest::newRow("RS-232 Default over no keyboard option keeps it")
            << Button::Rs232Default << 3 << 6 << -1 << -1 << 3 << 1;
    }
    void commitWritesBothCells() {
        QFETCH(Button, button);
        QFETCH(int, keyboardCell);
        QFETCH(int, rs232Cell);
        QFETCH(int, keyboardPick);
        QFETCH(int, rs232Pick);
        QFETCH(int, keyboardAfter);
        QFETCH(int, rs232After);
        TerminatorPage p(withTerminators(patternImage(), keyboardCell, rs232Cell), true);
        if (keyboardPick >= 0) p.page->Option1[keyboardPick]->setChecked(true);
        if (rs232Pick >= 0) p.page->Option2[rs232Pick]->setChecked(true);

        // Each button commits both cells; the box of Accept opens after its commit.
        SettingsImage whileBoxOpen;
        // Copies the cells at the moment a box is shown. For Accept this copy must already equal
        // the result, which shows the commit comes before the box.
        p.t.dialogs.onMessage = [&](const ShownMessage&) { whileBoxOpen = p.cells(); };
        // One queued answer: OK for Accept's notice, Yes for a Default's question. Either way
        // exactly one box is expected.
        p.t.dialogs.answers.push_back(button == Button::Accept ? MsgAnswer::OK : MsgAnswer::Yes);
        QTest::mouseClick(p.button(button), Qt::LeftButton);

        const SettingsImage expected = withTerminators(patternImage(), keyboardAfter, rs232After);
        QVERIFY(p.cells() == expected);
        QVERIFY(p.t.state().SettingsModified);
        QCOMPARE(p.t.dialogs.messages.size(), 1);
        if (button == Button::Accept) {
            QVERIFY(whileBoxOpen == expected);
            const ShownMessage& m = p.t.dialogs.last();
            QCOMPARE(m.text, QStringLiteral("Terminator Setting O.K."));
            QCOMPARE(m.buttons, MsgButtons::OK);
            QCOMPARE(m.icon, MsgIcon::None);
            QCOMPARE(m.title, QString()); // the program's title
        } else {
            // Default selects "CR" on its own side.
            const int side = button == Button::KeyboardDefault ? selected(p.page->Option1) : selected(p.page->Option2);
            QCOMPARE(side, 1);
        }
    }

    // Shows that Accept stores 11, one past the last RS-232 option index, when no option on that
    // side is checked.
    void noRs232OptionSelectedStoresElevenInCell39() {
        // The user cannot clear every RS-232 option; forced here to show what the commit does.
        TerminatorPage p(withTerminators(patternImage(), 4, 7), true);
        // An auto-exclusive radio button cannot be unchecked by setChecked(false), so exclusivity
        // is switched off around each uncheck and back on afterward.
        for (QRadioButton* o : p.page->Option2) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        QCOMPARE(selected(p.page->Option2), -1);
        QTest::mouseClick(p.page->Command1, Qt::LeftButton);
        // The keyboard side keeps code 4, which option 2 (SPACE) shows and commits back.
        QVERIFY(p.cells() == withTerminators(patternImage(), 4, 11));
    }

    void defaultAsksFirst_data() {
        QTest::addColumn<Button>("button");
        QTest::addColumn<QString>("question");
        QTest::newRow("keyboard") << Button::KeyboardDefault
                                  << "Current keyboard terminator setting will be changed to factory default. "
                                     "Are you sure ?(Y/N) ";
        QTest::newRow("RS-232") << Button::Rs232Default
                                << "Current RS-232 terminator setting will be changed to factory default. "
                                   "Are you sure ?(Y/N) ";
    }
    // The keyboard Default is tried in keyboard mode and the RS-232 Default in RS-232 mode, so
    // each button is on the tab that is shown.
    void defaultAsksFirst() {
        QFETCH(Button, button);
        QFETCH(QString, question);
        const SettingsImage image = withTerminators(patternImage(), 7, 10);
        TerminatorPage p(image, button == Button::Rs232Default);

        p.t.dialogs.answers.push_back(MsgAnswer::No);
        QTest::mouseClick(p.button(button), Qt::LeftButton);
        QCOMPARE(p.t.dialogs.messages.size(), 1);
        const ShownMessage& q = p.t.dialogs.last();
        QCOMPARE(q.text, question);
        QCOMPARE(q.buttons, MsgButtons::YesNo);
        QCOMPARE(q.icon, MsgIcon::Information);
        QCOMPARE(q.title, QStringLiteral("Preamble & Postamble"));
        // No: nothing changes.
        QVERIFY(p.cells() == image);
        // Cell 50 = 7 shows option 5 (CTRL-C) and cell 39 = 10 shows EOT; both are still checked
        // after No.
        QCOMPARE(selected(p.page->Option1), 5);
        QCOMPARE(selected(p.page->Option2), 10);
        QVERIFY(!p.t.state().SettingsModified);

        // Yes: the same question, then no other box.
        p.t.dialogs.answers.push_back(MsgAnswer::Yes);
        QTest::mouseClick(p.button(button), Qt::LeftButton);
        // texts() lists every box in order. After Yes the second click shows the question once
        // more and no notice follows.
        QCOMPARE(p.t.dialogs.texts(), QStringList({question, question}));
        QVERIFY(p.t.state().SettingsModified);
        QVERIFY(p.cells() != image);
    }

    void onlyTheTabOfRs232ModeCanBeShown_data() {
        QTest::addColumn<bool>("rs232Mode");
        QTest::newRow("RS-232 mode") << true;
        QTest::newRow("keyboard mode") << false;
    }
    void onlyTheTabOfRs232ModeCanBeShown() {
        QFETCH(bool, rs232Mode);
        // The only tab index the page allows: 1 in RS-232 mode, 0 in keyboard mode.
        const int forced = rs232Mode ? 1 : 0;
        TerminatorPage p(patternImage(), rs232Mode);
        QCOMPARE(p.page->SSTab1->currentIndex(), forced);

        // A click on the other tab, and the keyboard on the tab bar, show the same tab again.
        p.clickTab(1 - forced);
        QCOMPARE(p.page->SSTab1->currentIndex(), forced);
        p.page->SSTab1->tabBar()->setFocus();
        // Left from tab 1, or Right from tab 0, would move to the other tab; the index must still
        // be the forced one afterward.
        QTest::keyClick(p.page->SSTab1->tabBar(), rs232Mode ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(p.page->SSTab1->currentIndex(), forced);
        // Ctrl+Tab sent to the tab widget is the other keyboard route to the next tab.
        QTest::keyClick(p.page->SSTab1, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(p.page->SSTab1->currentIndex(), forced);
        // The other tab's options cannot be reached.
        QVERIFY(p.page->Option2[0]->isVisible() == rs232Mode);
        QVERIFY(p.page->Option1[0]->isVisible() == !rs232Mode);

        // The flag changed meanwhile: the next activation turns the page to its tab.
        p.t.state().Rs232Mode = !rs232Mode;
        p.activateAgain();
        QCOMPARE(p.page->SSTab1->currentIndex(), 1 - forced);
        p.clickTab(forced);
        QCOMPARE(p.page->SSTab1->currentIndex(), 1 - forced);
        QVERIFY(p.cells() == patternImage());
    }

    void acceptedChoiceShowsAtTheNextActivation() {
        TerminatorPage p(withTerminators(patternImage(), 1, 1), true);
        p.pick(p.page->Option2[10]); // "EOT"
        QTest::mouseClick(p.page->Command1, Qt::LeftButton);
        // Accept wrote 10 and left EOT checked.
        QCOMPARE(p.cells()[39], 10);
        QCOMPARE(selected(p.page->Option2), 10);
        // A choice not accepted is dropped at the next activation.
        p.pick(p.page->Option2[3]);
        QCOMPARE(selected(p.page->Option2), 3);
        p.activateAgain();
        QCOMPARE(selected(p.page->Option2), 10);
        QCOMPARE(p.cells()[39], 10);
    }

    void keyboardFocusSelectsAnOption() {
        // No keyboard option can show cell 50 = 2: the keyboard side starts with none.
        TerminatorPage p(withTerminators(patternImage(), 2, 1), false);
        QCOMPARE(selected(p.page->Option1), -1);
        // The tab bar takes focus first so that Tab moves into the keyboard group, which is the
        // one shown in keyboard mode.
        p.page->SSTab1->tabBar()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // With no option checked, focus enters at the first option and checks it.
        QCOMPARE(QApplication::focusWidget(), p.page->Option1[0]);
        QCOMPARE(selected(p.page->Option1), 0);
        // Down moves the focus and the check together, to option 1 (CR).
        QTest::keyClick(p.page->Option1[0], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), p.page->Option1[1]);
        QCOMPARE(selected(p.page->Option1), 1);
        // Nothing is stored until a button commits.
        QCOMPARE(p.cells()[50], 2);
        QTest::mouseClick(p.page->Command1, Qt::LeftButton);
        // Option 1 stands for code 1, so Accept replaces the 2 that no option could show.
        QCOMPARE(p.cells()[50], 1);
    }

    void tabEntersTheGroupAtTheShownOption() {
        TerminatorPage p(withTerminators(patternImage(), 5, 1), false);
        QTabBar* bar = p.page->SSTab1->tabBar();
        bar->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(bar, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.page->Option1[3]); // "TAB", as cell 50 holds
        // Up checks option 2 (SPACE, code 4) but commits nothing.
        QTest::keyClick(p.page->Option1[3], Qt::Key_Up);
        QCOMPARE(selected(p.page->Option1), 2);

        // The next activation shows the cell again, and the focus comes back where it was
        // without choosing anything.
        p.activateAgain();
        QCOMPARE(QApplication::focusWidget(), p.page->Option1[2]);
        QCOMPARE(selected(p.page->Option1), 3);
        // Leaving the options and coming back by Tab lands on the shown option.
        QTest::keyClick(p.page->Option1[2], Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), bar);
        QTest::keyClick(bar, Qt::Key_Tab);
        // Tab lands on option 3, the checked one, not on option 2 where the focus last was.
        QCOMPARE(QApplication::focusWidget(), p.page->Option1[3]);
        QCOMPARE(selected(p.page->Option1), 3);
        QTest::mouseClick(p.page->Command1, Qt::LeftButton);
        // Option 3 commits code 5, the value the cell already held.
        QCOMPARE(p.cells()[50], 5);
    }
};

// QTEST_MAIN provides main() with a QApplication, which these widget tests need.
QTEST_MAIN(TestTerminatorPage)
#include "tst_terminatorpage.moc"
