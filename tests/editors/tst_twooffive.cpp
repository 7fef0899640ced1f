/*
 * Tests four tabs of the barcode page. Each tab maps its check boxes and a mode option to single
 * bits of setting cells, and two hexadecimal length boxes to three whole cells. info() holds, per
 * tab, the widget indices and the cell and mask of each bit, so one test body covers every tab
 * through addTabRows. Tests load an image through the BarcodePage fixture, show a tab, and edit
 * widgets directly or through the pad and the key filter. They then call accept and compare the
 * image: nothing is written before accept, and a refused length writes nothing at all.
 */
#include "BarcodePageFixture.h"
#include "sfrmPad.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace hvx;
using namespace hvx::test;

namespace {

// One setting bit: mask selects bits of cell, and a mask of 0xFF covers a whole length cell.
struct Bit {
    int cell;
    int mask;
};

// The four tabs: their boxes (Check2 indexes), bits, options (Option6 indexes) and cells.
struct TabInfo {
    // 1-based, as passed to showTab and as used in the Text1, Command3 and Frame11 index
    // arithmetic.
    int tab;
    // Indices into Check2; iata is -1 on tabs that have no such box, and then iataBit is not used.
    int enable, transmit, verify, iata;
    Bit enableBit, transmitBit, verifyBit, iataBit, modeBit;
    // Option6 indices of the length-mode and user-mode options. The mode bit is clear for length
    // mode and set for user mode.
    int lengthOption, userOption;
    // First of three consecutive length cells, each shown in the boxes as two hex digits.
    int firstCell;
    // Texts the four-digit and six-digit boxes hold after Default with Yes.
    QString factory4, factory6;
};

// tab must be 1..4; row k of the table describes tab k + 1.
const TabInfo& info(int tab) {
    static const TabInfo tabs[] = {
        {1, 0, 1, 2, -1, {2, 0x02}, {7, 0x02}, {7, 0x01}, {0, 0}, {7, 0x04}, 0, 1, 16, "0430", "043000"},
        {2, 5, 4, 3, 6, {2, 0x04}, {7, 0x10}, {7, 0x08}, {4, 0x04}, {7, 0x20}, 3, 2, 19, "0218", "021800"},
        {3, 9, 8, 7, -1, {2, 0x08}, {7, 0x80}, {7, 0x40}, {0, 0}, {8, 0x01}, 5, 4, 22, "0228", "022800"},
        {4, 12, 11, 10, -1, {3, 0x20}, {8, 0x04}, {8, 0x02}, {0, 0}, {8, 0x08}, 7, 6, 25, "0228", "022800"},
    };
    return tabs[tab - 1];
}

// Every bit a tab may write: its boxes, its mode bit and its three length cells.
QList<Bit> ownedBits(const TabInfo& i) {
    QList<Bit> bits{i.enableBit, i.transmitBit, i.verifyBit, i.modeBit};
    if (i.iata >= 0) bits << i.iataBit;
    for (int k = 0; k < 3; ++k) bits << Bit{i.firstCell + k, 0xFF};
    return bits;
}

// Shows the tab switched on, in the given mode, as the user would before editing its lengths.
frmBarcode& switchOn(BarcodePage& p, const TabInfo& i, bool userMode) {
    p.showTab(i.tab);
    p.page->Check2[i.enable]->setChecked(true);
    p.page->Option6[userMode ? i.userOption : i.lengthOption]->setChecked(true);
    return *p.page;
}

// The four-digit box of tab t is Text1[2(t - 1)] and its six-digit box the next one, so tab 3 uses
// 4 and 5. setText does not pass through the key filter.
void setLengthTexts(frmBarcode& f, int tab, const QString& text4, const QString& text6) {
    f.Text1[2 * (tab - 1)]->setText(text4);
    f.Text1[2 * (tab - 1) + 1]->setText(text6);
}

// Adds one data row per tab, 1 to 4, for tests whose body works from info() alone.
void addTabRows() {
    QTest::addColumn<int>("tab");
    for (int t = 1; t <= 4; ++t) QTest::addRow("tab %d", t) << t;
}

} // namespace

class TestTwoOfFive : public QObject {
    Q_OBJECT
private slots:
    void factoryImageShowsEveryTabSwitchedOff_data() { addTabRows(); }
    void factoryImageShowsEveryTabSwitchedOff() {
        QFETCH(int, tab);
        const TabInfo& i = info(tab);
        BarcodePage p(patternImage());
        // These values leave every enable, verify and mode bit clear and every transmit bit set.
        // For example, 0x92 in cell 7 has 0x02, 0x10 and 0x80 set but not 0x01, 0x04, 0x08, 0x20
        // or 0x40.
        for (auto [cell, value] : {std::pair{2, 0xF1}, {3, 0x1A}, {4, 0x00}, {7, 0x92}, {8, 0x04}})
            p.cells().set(cell, value);
        p.showTab(tab);
        frmBarcode& f = *p.page;
        QVERIFY(!f.Check2[i.enable]->isChecked());
        QVERIFY(f.Check2[i.transmit]->isChecked());
        QVERIFY(!f.Check2[i.verify]->isChecked());
        if (i.iata >= 0) QVERIFY(!f.Check2[i.iata]->isChecked());
        QVERIFY(f.Option6[i.lengthOption]->isChecked());
        // Switched off: only "Enable" and the two buttons can be used.
        QVERIFY(f.Check2[i.enable]->isEnabled());
        QVERIFY(!f.Check2[i.transmit]->isEnabled());
        QVERIFY(!f.Check2[i.verify]->isEnabled());
        QVERIFY(!f.Frame11[tab - 1]->isEnabled());
        for (int k : {2 * (tab - 1), 2 * (tab - 1) + 1}) {
            QVERIFY(!f.Text1[k]->isEnabled());
            QVERIFY(!f.Command3[k]->isEnabled());
        }
    }

    void defaultThenAcceptStoresTheFactoryValues_data() { addTabRows(); }
    void defaultThenAcceptStoresTheFactoryValues() {
        QFETCH(int, tab);
        const TabInfo& i = info(tab);
        BarcodePage p(patternImage());
        frmBarcode& f = switchOn(p, i, true);
        // Default with Yes puts back the factory texts and length mode, and greys out everything
        // but Enable, as on a switched-off tab. The cells stay untouched until accept.
        p.pressDefault(tab, MsgAnswer::Yes);

        QCOMPARE(f.Text1[2 * (tab - 1)]->text(), i.factory4);
        QCOMPARE(f.Text1[2 * (tab - 1) + 1]->text(), i.factory6);
        QVERIFY(f.Option6[i.lengthOption]->isChecked());
        QVERIFY(f.Check2[i.enable]->isEnabled());
        QVERIFY(!f.Check2[i.transmit]->isEnabled());
        QVERIFY(!f.Check2[i.verify]->isEnabled());
        if (i.iata >= 0) QVERIFY(!f.Check2[i.iata]->isEnabled());
        QVERIFY(!f.Frame11[tab - 1]->isEnabled());
        // Within the frame the four-digit box is the one switched on.
        QVERIFY(f.Text1[2 * (tab - 1)]->isEnabledTo(f.Frame11[tab - 1]));
        QVERIFY(!f.Text1[2 * (tab - 1) + 1]->isEnabledTo(f.Frame11[tab - 1]));
        QVERIFY(p.cells() == patternImage());

        p.accept(tab);
        SettingsImage expected = patternImage();
        const SettingsImage factory = defaultMagImage();
        // Only the owned bits take the factory image's values. Every other bit keeps the pattern,
        // so compareImages catches any stray write.
        for (const Bit& b : ownedBits(i)) expected.setBits(b.cell, b.mask, factory[b.cell]);
        compareImages(p.cells(), expected);
        QVERIFY(p.state().SettingsModified);
        QCOMPARE(p.t.dialogs.last().text, QStringLiteral("O.K. "));
    }

    void acceptStoresOnlyTheTabsOwnBits_data() { addTabRows(); }
    void acceptStoresOnlyTheTabsOwnBits() {
        QFETCH(int, tab);
        const TabInfo& i = info(tab);
        // Repeats the whole check over two starting patterns.
        for (int seed : {0, 1}) {
            BarcodePage p(patternImage(seed));
            p.showTab(tab);
            frmBarcode& f = *p.page;
            SettingsImage expected = patternImage(seed);
            QList<std::pair<int, Bit>> boxes{{i.enable, i.enableBit}, {i.transmit, i.transmitBit}, {i.verify, i.verifyBit}};
            if (i.iata >= 0) boxes.append({i.iata, i.iataBit});
            for (auto [box, bit] : boxes) {
                // Each toggle must flip exactly its own bit, so expected XORs the same mask into
                // the same cell.
                f.Check2[box]->toggle();
                expected.set(bit.cell, expected[bit.cell] ^ bit.mask);
            }
            f.Option6[i.userOption]->setChecked(true);
            // User mode stores the six-digit box pairwise: 0A, 0B, 0C become 10, 11, 12 in
            // firstCell to firstCell + 2, and the mode bit is set.
            f.Text1[2 * (tab - 1) + 1]->setText(QStringLiteral("0A0B0C"));
            expected.set(i.firstCell, 10);
            expected.set(i.firstCell + 1, 11);
            expected.set(i.firstCell + 2, 12);
            expected.setBits(i.modeBit.cell, i.modeBit.mask, i.modeBit.mask);
            p.accept(tab);
            compareImages(p.cells(), expected);
        }
    }

    // Each length cell shows as two upper-case hex digits. The four-digit box holds the first two
    // cells and the six-digit box all three; for example, {5, 255, 0} shows 05FF and 05FF00.
    void lengthShow_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<int>>("lengthCells");
        QTest::addColumn<bool>("userMode");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("text6");
        QTest::newRow("tab 1, length mode") << 1 << QList<int>{0x04, 0x30, 0} << false << "0430" << "043000";
        QTest::newRow("tab 2, user mode") << 2 << QList<int>{0x0A, 0x0B, 0x0C} << true << "0A0B" << "0A0B0C";
        QTest::newRow("tab 3, small and large") << 3 << QList<int>{5, 255, 0} << false << "05FF" << "05FF00";
        QTest::newRow("tab 4, user mode") << 4 << QList<int>{255, 0, 5} << true << "FF00" << "FF0005";
    }
    void lengthShow() {
        QFETCH(int, tab);
        QFETCH(QList<int>, lengthCells);
        QFETCH(bool, userMode);
        QFETCH(QString, text4);
        QFETCH(QString, text6);
        const TabInfo& i = info(tab);
        BarcodePage p(patternImage());
        for (int k = 0; k < 3; ++k) p.cells().set(i.firstCell + k, lengthCells[k]);
        // A set mode bit means user mode. The enable bit is set so that the tab is on and the
        // usable pair follows the mode.
        p.cells().setBits(i.modeBit.cell, i.modeBit.mask, userMode ? i.modeBit.mask : 0);
        p.cells().setBits(i.enableBit.cell, i.enableBit.mask, i.enableBit.mask);
        p.showTab(tab);
        frmBarcode& f = *p.page;
        const int box4 = 2 * (tab - 1);
        QCOMPARE(f.Option6[i.userOption]->isChecked(), userMode);
        QCOMPARE(f.Option6[i.lengthOption]->isChecked(), !userMode);
        QCOMPARE(f.Text1[box4]->text(), text4);
        QCOMPARE(f.Text1[box4 + 1]->text(), text6);
        // The selected mode's box and pad button can be used, the other pair cannot.
        QCOMPARE(f.Text1[box4]->isEnabled(), !userMode);
        QCOMPARE(f.Command3[box4]->isEnabled(), !userMode);
        QCOMPARE(f.Text1[box4 + 1]->isEnabled(), userMode);
        QCOMPARE(f.Command3[box4 + 1]->isEnabled(), userMode);
    }

    // In length mode the four-digit box gives the first two cells, the third becomes 0, and the
    // six-digit text only has to be six characters long. Each pair of characters gives one cell. A
    // pair opening with a non-hex character gives 0 (G1, zz), a non-hex character after a digit is
    // dropped (1g gives 1), and a leading blank is skipped (" 5" gives 5).
    void lengthAccept_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("userMode");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("text6");
        QTest::addColumn<QList<int>>("lengthCells");
        QTest::newRow("length mode: the six digits are only measured")
            << 1 << false << "1F2E" << "000000" << QList<int>{31, 46, 0};
        QTest::newRow("user mode") << 4 << true << "0430" << "0A0B0C" << QList<int>{10, 11, 12};
        QTest::newRow("pasted text that is no number") << 2 << false << "G1 5" << "021800" << QList<int>{0, 5, 0};
        QTest::newRow("pasted text, user mode") << 3 << true << "0000" << "1g2 zz" << QList<int>{1, 2, 0};
    }
    void lengthAccept() {
        QFETCH(int, tab);
        QFETCH(bool, userMode);
        QFETCH(QString, text4);
        QFETCH(QString, text6);
        QFETCH(QList<int>, lengthCells);
        const TabInfo& i = info(tab);
        BarcodePage p(patternImage());
        // The mode bit starts opposite to the chosen mode, so the check after accept shows that
        // the option, not the old bit, is stored.
        p.cells().setBits(i.modeBit.cell, i.modeBit.mask, userMode ? 0 : i.modeBit.mask);
        frmBarcode& f = switchOn(p, i, userMode);
        // Put in as a paste would: the key filter does not see it.
        setLengthTexts(f, tab, text4, text6);
        p.accept(tab);
        for (int k = 0; k < 3; ++k) QCOMPARE(p.cells()[i.firstCell + k], lengthCells[k]);
        QCOMPARE(p.cells().bit(i.modeBit.cell, i.modeBit.mask), userMode);
        QCOMPARE(p.t.dialogs.texts(), QStringList{"O.K. "});
    }

    // The four-digit box is checked first and the six-digit box second, in either mode; when both
    // are wrong only the four-digit message shows. The refused text is fully selected and takes
    // focus only if its box is enabled. The six-digit box is off in length mode and the four-digit
    // box in user mode, so in those rows focus stays on Command1[tab].
    void refusedLengthWritesNothing_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("userMode");
        QTest::addColumn<QString>("text4");
        QTest::addColumn<QString>("text6");
        QTest::addColumn<bool>("sixRefused");
        QTest::addColumn<bool>("refusedCanTakeFocus");
        QTest::newRow("three characters in the four-digit box") << 1 << false << "043" << "043000" << false << true;
        QTest::newRow("five characters in the six-digit box, length mode")
            << 2 << false << "0218" << "02180" << true << false;
        QTest::newRow("five characters in the six-digit box, user mode")
            << 2 << true << "0218" << "02180" << true << true;
        QTest::newRow("both wrong: only the four-digit message") << 3 << false << "02" << "0228" << false << true;
        QTest::newRow("an empty four-digit box") << 4 << false << "" << "022800" << false << true;
        QTest::newRow("the refused box is switched off") << 1 << true << "04" << "043000" << false << false;
    }
    void refusedLengthWritesNothing() {
        QFETCH(int, tab);
        QFETCH(bool, userMode);
        QFETCH(QString, text4);
        QFETCH(QString, text6);
        QFETCH(bool, sixRefused);
        QFETCH(bool, refusedCanTakeFocus);
        const TabInfo& i = info(tab);
        BarcodePage p(patternImage());
        frmBarcode& f = switchOn(p, i, userMode);
        // Toggling Verify leaves a pending bit change that must not reach the cells when a length
        // is refused.
        f.Check2[i.verify]->toggle();
        setLengthTexts(f, tab, text4, text6);
        // Focus starts on Command1[tab] so it can be seen staying there when the refused box is
        // disabled.
        f.Command1[tab]->setFocus();
        p.accept(tab);

        QVERIFY(p.cells() == patternImage());
        QVERIFY(!p.state().SettingsModified);
        QCOMPARE(p.t.dialogs.messages.size(), 1);
        const ShownMessage& m = p.t.dialogs.last();
        QCOMPARE(m.text, sixRefused ? QStringLiteral("User define length must six characters. ")
                                    : QStringLiteral("Barcode length must four characters. "));
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        QCOMPARE(m.title, QString());
        QLineEdit* refused = f.Text1[2 * (tab - 1) + (sixRefused ? 1 : 0)];
        QCOMPARE(refused->selectedText(), refused->text());
        QCOMPARE(refused->hasFocus(), refusedCanTakeFocus);
        if (!refusedCanTakeFocus) QVERIFY(f.Command1[tab]->hasFocus());
    }

    void optionAndEnablingRules_data() { addTabRows(); }
    void optionAndEnablingRules() {
        QFETCH(int, tab);
        const TabInfo& i = info(tab);
        BarcodePage p(patternImage());
        // The enable bit is cleared so the tab opens switched off.
        p.cells().setBits(i.enableBit.cell, i.enableBit.mask, 0);
        p.showTab(tab);
        frmBarcode& f = *p.page;
        const int box4 = 2 * (tab - 1);
        // Usability of the four-digit box, its pad button, the six-digit box and its pad button,
        // in that order.
        auto pairs = [&] {
            return QList<bool>{f.Text1[box4]->isEnabled(), f.Command3[box4]->isEnabled(),
                               f.Text1[box4 + 1]->isEnabled(), f.Command3[box4 + 1]->isEnabled()};
        };
        f.Check2[i.enable]->setChecked(true);
        QVERIFY(f.Check2[i.transmit]->isEnabled());
        QVERIFY(f.Check2[i.verify]->isEnabled());
        if (i.iata >= 0) QVERIFY(f.Check2[i.iata]->isEnabled());
        QVERIFY(f.Frame11[tab - 1]->isEnabled());
        f.Option6[i.userOption]->setChecked(true);
        QCOMPARE(pairs(), (QList<bool>{false, false, true, true}));
        f.Option6[i.lengthOption]->setChecked(true);
        QCOMPARE(pairs(), (QList<bool>{true, true, false, false}));
        f.Option6[i.userOption]->setChecked(true);

        // Switching off greys all four widgets, the other boxes and the frame, but leaves Enable
        // usable.
        f.Check2[i.enable]->setChecked(false);
        QCOMPARE(pairs(), (QList<bool>{false, false, false, false}));
        QVERIFY(!f.Check2[i.transmit]->isEnabled());
        if (i.iata >= 0) QVERIFY(!f.Check2[i.iata]->isEnabled());
        QVERIFY(!f.Frame11[tab - 1]->isEnabled());
        QVERIFY(f.Check2[i.enable]->isEnabled());
        // Switched on again, the selected mode's pair is the one that can be used.
        f.Check2[i.enable]->setChecked(true);
        QCOMPARE(pairs(), (QList<bool>{false, false, true, true}));
    }

    // Keys index the pad's CB buttons: 1..8 type those digits, 10..12 type A..C, 18 is Enter. An
    // entry longer than the box is cut to its length, so eight digits give 1234 or 123456. Closing
    // without Enter, or Enter with nothing typed, leaves the factory text of tab 4.
    void padButtonPutsTheEntryIntoItsBox_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("sixDigits");
        QTest::addColumn<QList<int>>("keys"); // 18 = "Enter"; without it the pad is closed
        QTest::addColumn<QString>("text");
        QTest::newRow("eight digits into four") << 1 << false << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 18} << "1234";
        QTest::newRow("eight digits into six") << 2 << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 18} << "123456";
        QTest::newRow("three digits") << 3 << false << QList<int>{10, 11, 12, 18} << "ABC";
        QTest::newRow("closed without Enter") << 4 << false << QList<int>{1, 2} << "0228";
        QTest::newRow("Enter on nothing") << 4 << true << QList<int>{18} << "022800";
    }
    void padButtonPutsTheEntryIntoItsBox() {
        QFETCH(int, tab);
        QFETCH(bool, sixDigits);
        QFETCH(QList<int>, keys);
        QFETCH(QString, text);
        const TabInfo& i = info(tab);
        BarcodePage p(defaultMagImage());
        frmBarcode& f = switchOn(p, i, sixDigits);
        const int index = 2 * (tab - 1) + (sixDigits ? 1 : 0);
        bool padOpen = false;
        // Command3's click opens the pad modally and blocks, so this zero-delay timer runs inside
        // the pad's event loop. It records whether the pad is loaded, modal and visible, presses
        // the keys, and closes the pad if it is still loaded.
        QTimer::singleShot(0, [&] {
            auto* pad = qobject_cast<sfrmPad*>(p.t.app().forms.loaded(QStringLiteral("sfrmPad")));
            padOpen = pad && pad->isModal() && pad->isVisible();
            if (!pad) return;
            for (int k : keys) pad->CB[k]->click();
            if (p.t.app().forms.isLoaded(QStringLiteral("sfrmPad"))) pad->close();
        });
        f.Command3[index]->click();
        QVERIFY(padOpen);
        QCOMPARE(f.Text1[index]->text(), text);
        QVERIFY(p.t.dialogs.messages.isEmpty());
        // A three-character entry goes into the box with no message; only accept refuses it.
        if (text.size() == 3) {
            p.accept(tab);
            QCOMPARE(p.t.dialogs.texts(), QStringList{"Barcode length must four characters. "});
        }
    }

    // Each accepted character is upper-cased; any other printable character, accented letters
    // included, shows one message per character and leaves the text and any selection as they
    // were. An accepted character replaces the selection: selecting 43 in 0430 and typing b gives
    // 0B0. At the box's length further typing is dropped with no message, and Backspace passes the
    // filter.
    void keyFilter_data() {
        QTest::addColumn<int>("box"); // 0: four digits, 1: six digits
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selStart"); // -1: no selection, caret at the end
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("refusals");
        QTest::newRow("lower-case a becomes A") << 0 << "" << -1 << 0 << "a" << "A" << 0;
        QTest::newRow("hex digits") << 0 << "" << -1 << 0 << "0f9" << "0F9" << 0;
        QTest::newRow("g refused") << 0 << "12" << -1 << 0 << "g" << "12" << 1;
        QTest::newRow("full stop refused") << 0 << "12" << -1 << 0 << "." << "12" << 1;
        QTest::newRow("blank refused") << 0 << "12" << -1 << 0 << " " << "12" << 1;
        QTest::newRow("slash refused") << 0 << "12" << -1 << 0 << "/" << "12" << 1;
        QTest::newRow("accented letter refused") << 0 << "12" << -1 << 0 << QString::fromUtf8("\xC3\xA9") << "12" << 1;
        QTest::newRow("refused then accepted") << 0 << "1" << -1 << 0 << "x2" << "12" << 1;
        QTest::newRow("refused in a full box keeps the text") << 0 << "0430" << -1 << 0 << "g" << "0430" << 1;
        QTest::newRow("refused in a full six-digit box") << 1 << "043000" << -1 << 0 << "z" << "043000" << 1;
        QTest::newRow("refused over a selection keeps it") << 0 << "0430" << 1 << 2 << "z" << "0430" << 1;
        QTest::newRow("accepted over a selection replaces it") << 0 << "0430" << 1 << 2 << "b" << "0B0" << 0;
        QTest::newRow("typing stops at the limit") << 0 << "0430" << -1 << 0 << "5" << "0430" << 0;
        QTest::newRow("backspace passes") << 1 << "043000" << -1 << 0 << "\b" << "04300" << 0;
    }
    void keyFilter() {
        QFETCH(int, box);
        QFETCH(QString, before);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, refusals);
        const TabInfo& i = info(1);
        BarcodePage p;
        frmBarcode& f = switchOn(p, i, box == 1);
        HexLineEdit* edit = f.Text1[box];
        edit->setText(before);
        if (selStart >= 0) edit->setSelection(selStart, selLength);
        f.Command1[1]->setFocus();
        typeInto(edit, typed);
        QCOMPARE(edit->text(), after);
        QCOMPARE(p.t.dialogs.messages.size(), refusals);
        if (refusals) {
            const ShownMessage& m = p.t.dialogs.last();
            QCOMPARE(m.text, QStringLiteral("Use the following characters only:   \r\n\r\n0123456789ABCDEF "));
            QCOMPARE(m.icon, MsgIcon::Information);
            QCOMPARE(m.title, QStringLiteral("Format Error"));
            QVERIFY(edit->hasFocus());
        }
    }

    // Shortcuts type nothing into the box, whichever text the platform gives them (some give
    // the letter, others a control character), so the filter never refuses them.
    void shortcutsPassTheKeyFilter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("refusals");
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // Each row builds its event with its own text, so the same shortcut is tried both with a
        // letter and with a control character.
        QTest::newRow("Ctrl+V as a letter pastes") << int(Qt::Key_V) << ctrl << "v" << "0g" << 0;
        QTest::newRow("Ctrl+V as a control character pastes") << int(Qt::Key_V) << ctrl << "\x16" << "0g" << 0;
        QTest::newRow("Ctrl+X as a letter cuts") << int(Qt::Key_X) << ctrl << "x" << "" << 0;
        // With nothing to undo or redo, the selected 43 stays as it was.
        QTest::newRow("Ctrl+Shift+Z as a letter") << int(Qt::Key_Z) << (ctrl | Qt::ShiftModifier) << "Z" << "43" << 0;
        // Alt gives no shortcut here, so its g is typed and refused.
        QTest::newRow("Alt+G types a g and is refused") << int(Qt::Key_G) << Qt::KeyboardModifiers(Qt::AltModifier)
                                                        << "g" << "43" << 1;
    }
    void shortcutsPassTheKeyFilter() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, keyText);
        QFETCH(QString, after);
        QFETCH(int, refusals);
        BarcodePage p;
        frmBarcode& f = switchOn(p, info(1), false);
        HexLineEdit* edit = f.Text1[0];
        edit->setText(QStringLiteral("43"));
        edit->setSelection(0, 2);
        // The clipboard holds 0g, which has a non-hex character. The paste still replaces the
        // selection with it and shows no message.
        QGuiApplication::clipboard()->setText(QStringLiteral("0g"));
        edit->setFocus();
        // The event is built by hand so that it carries exactly the row's key text.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, keyText);
        QApplication::sendEvent(edit, &press);
        QCOMPARE(edit->text(), after);
        QCOMPARE(p.t.dialogs.messages.size(), refusals);
    }
};

// QTEST_MAIN provides main() with a QApplication, which these widget tests need.
QTEST_MAIN(TestTwoOfFive)
#include "tst_twooffive.moc"
