/*
 * Qt Test cases that check the barcode settings page's six symbology tabs against a table of what
 * each tab holds. For each box the table gives the settings cell and bits it reflects, whether it
 * is ticked when those bits are clear, and its factory state; for each tab it gives the bits its
 * Accept may write. Each test builds a settings image from seeded random cells with chosen cells
 * overridden, and opens a BarcodePage on it. It then shows a tab, reads or clicks controls,
 * accepts, and compares the stored cells with the image plus the expected changes. The rule that
 * an "Enable" box switches its tab's other controls is rechecked after most steps.
 */
#include "BarcodePageFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSet>

using namespace hvx;
using namespace hvx::test;

using Cells = QList<std::pair<int, int>>;

namespace {

// A cell of the settings image and the bits of it one box stands for; several boxes share a cell
// with different masks, as cell 12 on EAN-13 holds 0x04, 0x01 and 0x02.
struct Bit {
    int cell;
    int mask;
};

// index picks the box from Check2 or Check3. inverted means the box is ticked when its bits are
// clear: in the EAN-13 "all ones" row, the two Truncate boxes and Checkdigit show unticked.
// factory is the state a fresh page and Default show.
struct BoxInfo {
    bool rss; // Check3 rather than Check2
    int index;
    const char* caption;
    Bit bit; // mask 0xFF: the whole cell
    bool inverted;
    bool factory;
};

// The six tabs as the user sees them: boxes in their order (an EAN/UPC tab's "Enable" first)
// and every bit the tab's Accept may write.
struct TabInfo {
    // Index of the page in SSTab1, also the key info() looks tabs up by.
    int tab;
    QList<BoxInfo> boxes;
    bool switches; // the first box switches the others
    // May reach beyond the boxes' own bits: EAN-8 also owns cell 11 bit 0x02 and cell 13 bit 0x08
    // for its option frame, and RSS-14 owns all of cell 32 while its boxes cover only 0xE0.
    QList<Bit> owned;
};

// Looks a tab up in a table built on the first call; an index not in the table ends the run
// through qFatal instead of returning.
const TabInfo& info(int tab) {
    static const QList<TabInfo> tabs{
        {11,
         {{false, 26, "Enable", {2, 0x20}, false, true},
          {false, 27, "ADD-ON 2/5", {3, 0x01}, false, false},
          {false, 28, "Transmit Check Character.", {12, 0x04}, false, true},
          {false, 29, "Truncate 1st digit.", {12, 0x01}, true, false},
          {false, 30, "Truncate 2nd digit.", {12, 0x02}, true, false},
          {false, 31, "Checkdigit.", {30, 0x02}, true, true}},
         true,
         {{2, 0x20}, {3, 0x01}, {12, 0x07}, {30, 0x02}}},
        {12,
         {{false, 32, "Enable", {2, 0x20}, false, true},
          {false, 33, "ADD-ON 2/5", {3, 0x01}, false, false},
          {false, 34, "Transmit Check Character.", {12, 0x20}, false, true},
          {false, 35, "Truncate Leading Digit.", {12, 0x10}, true, false},
          {false, 36, "UPC-A Convert to EAN-13.", {12, 0x08}, false, false}},
         true,
         {{2, 0x20}, {3, 0x01}, {12, 0x38}}},
        {13,
         {{false, 37, "Enable", {2, 0x40}, false, true},
          {false, 38, "ADD-ON 2/5", {3, 0x01}, false, false},
          {false, 39, "Transmit Check Character.", {12, 0x80}, false, true},
          {false, 40, "Truncate Leading Digit.", {12, 0x40}, true, false}},
         true,
         {{2, 0x40}, {3, 0x01}, {12, 0xC0}, {11, 0x02}, {13, 0x08}}},
        {14,
         {{false, 44, "Enable", {2, 0x80}, false, true},
          {false, 43, "ADD-ON 2/5", {3, 0x01}, false, false},
          {false, 42, "Transmit Check Character.", {13, 0x02}, false, true},
          {false, 41, "Truncate Leading Digit.", {13, 0x01}, true, false},
          {false, 45, "UPC-E Convert to UPC-A", {13, 0x04}, false, false}},
         true,
         {{2, 0x80}, {3, 0x01}, {13, 0x07}}},
        {15, {{false, 46, "Enable", {14, 0xFF}, false, false}}, false, {{14, 0xFF}}},
        {17,
         {{true, 0, "Enable", {32, 0x80}, false, false},
          {true, 1, "Checkdigit (not send checkdigit)", {32, 0x40}, false, false},
          {true, 2, "Translate RSS14 to UCC128", {32, 0x20}, false, false}},
         false,
         {{32, 0xFF}}},
    };
    for (const TabInfo& t : tabs)
        if (t.tab == tab) return t;
    // qFatal does not return, so the function never falls off its end.
    qFatal("no such tab");
}

// The six tab indices, in table order; addTabRows makes one data row per entry.
const QList<int> Tabs{11, 12, 13, 14, 15, 17};

// RSS-14 boxes live in Check3, all others in Check2, both indexed by BoxInfo::index.
QAbstractButton* box(frmBarcode& f, const BoxInfo& b) { return b.rss ? f.Check3[b.index] : f.Check2[b.index]; }

// Reads the boxes in table order, so the result compares directly with a states("...") string.
QList<bool> shownStates(frmBarcode& f, const TabInfo& t) {
    QList<bool> s;
    for (const BoxInfo& b : t.boxes) s << box(f, b)->isChecked();
    return s;
}

// Which EAN-8 option is selected, -1 for none.
int selectedOption(frmBarcode& f) {
    // Returns the index of the first of the three Option4 buttons that is checked.
    for (int i = 0; i < 3; ++i)
        if (f.Option4[i]->isChecked()) return i;
    return -1;
}

// Random cells, the same on every run.
SettingsImage randomImage(quint32 seed) {
    // Seeding makes the surrounding cells the same on every run, so a failure repeats; tests pass
    // different seeds to vary the bits around the ones they set.
    QRandomGenerator random(seed);
    SettingsImage img;
    // bounded(256) yields 0 to 255, one byte for each of the SettingCount cells.
    for (int c = 0; c < SettingsImage::SettingCount; ++c) img.set(c, static_cast<int>(random.bounded(256)));
    return img;
}

// img is taken by value, so the caller's image stays as it was; a later pair for the same cell
// overrides an earlier one.
SettingsImage with(SettingsImage img, const Cells& cells) {
    for (auto [cell, value] : cells) img.set(cell, value);
    return img;
}

// The controls an "Enable" box switches: the tab's other boxes and, on EAN-8, the frame's options.
QList<QWidget*> dependents(frmBarcode& f, const TabInfo& t) {
    QList<QWidget*> w;
    // Starts at 1 to skip the "Enable" box itself.
    for (qsizetype k = 1; k < t.boxes.size(); ++k) w << box(f, t.boxes[k]);
    if (t.tab == 13) w << f.Frame7 << f.Option4[0] << f.Option4[1] << f.Option4[2];
    return w;
}

// Returns at once for tabs whose first box switches nothing (ISBN/ISSN, RSS-14). "Enable" itself
// must stay enabled, and each dependent's enabled state must equal "Enable"'s ticked state; a
// failure names the widget.
void verifyEnabling(frmBarcode& f, const TabInfo& t) {
    if (!t.switches) return;
    const bool on = box(f, t.boxes[0])->isChecked();
    QVERIFY(box(f, t.boxes[0])->isEnabled());
    for (QWidget* w : dependents(f, t)) QVERIFY2(w->isEnabled() == on, qPrintable(w->objectName()));
}

// Box states written as "1" ticked and "0" unticked, in the tab's order.
QList<bool> states(const char* ticks) {
    QList<bool> s;
    // Any character other than '1' counts as unticked: "101" gives true, false, true.
    for (const char* c = ticks; *c; ++c) s << (*c == '1');
    return s;
}

// One row per tab, named "tab N", for the tests that run over all six.
void addTabRows() {
    QTest::addColumn<int>("tab");
    for (int t : Tabs) QTest::addRow("tab %d", t) << t;
}

} // namespace

// Each private slot is one test; a slot with the _data suffix supplies its rows.
class TestEanUpcTabs : public QObject {
    Q_OBJECT
private slots:
    void controlsAsCreated_data() { addTabRows(); }
    // Checks captions, parents, factory states, layout and keyboard order of each tab's controls.
    void controlsAsCreated() {
        QFETCH(int, tab);
        const TabInfo& t = info(tab);
        // The page shows its first tab: this one is as created.
        BarcodePage p(randomImage(13));
        frmBarcode* f = p.page;
        // Every box must be a direct child of this page; the EAN-8 options are children of Frame7
        // instead.
        QWidget* page = f->SSTab1->page(tab);
        QList<QWidget*> order;
        for (const BoxInfo& b : t.boxes) {
            QAbstractButton* w = box(*f, b);
            QVERIFY(w);
            QCOMPARE(w->text(), QString::fromLatin1(b.caption));
            QCOMPARE(w->parentWidget(), page);
            // The page never showed this tab, so its boxes still hold their states from creation,
            // which the table records as factory.
            QCOMPARE(w->isChecked(), b.factory);
            order << w;
        }
        if (tab == 13) {
            QCOMPARE(f->Frame7->title(), QStringLiteral("EAN-8 Convert to EAN-13"));
            QCOMPARE(f->Frame7->parentWidget(), page);
            const QStringList captions{"Enable 1            (add zeros in the front of barcode)",
                                       "Enable 2            (add zeros in the middle of barcode)", "Disable"};
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(f->Option4[i]->text(), captions[i]);
                QCOMPARE(f->Option4[i]->parentWidget(), f->Frame7);
                order << f->Option4[i];
            }
            // "Disable", index 2, is selected at creation.
            QCOMPARE(selectedOption(*f), 2);
            // One below the other, in index order.
            QVERIFY(f->Option4[0]->y() < f->Option4[1]->y());
            QVERIFY(f->Option4[1]->y() < f->Option4[2]->y());
            QCOMPARE(f->Option4[1]->x(), f->Option4[0]->x());
        }
        verifyEnabling(*f, t);

        // "Enable" at the top left.
        for (QWidget* w : order) {
            // mapTo is needed because the Option4 buttons sit in Frame7, whose coordinates differ
            // from the page's.
            const QPoint at = w->mapTo(page, QPoint(0, 0));
            // order[0] is "Enable", a direct child of the page, so its x() and y() are already
            // page coordinates.
            QVERIFY(order[0]->x() <= at.x());
            QVERIFY(order[0]->y() <= at.y());
            // A width below sizeHint means the caption is clipped.
            QVERIFY2(w->rect().width() >= w->sizeHint().width(), qPrintable(w->objectName() + " is cut"));
            QVERIFY2(at.x() + w->width() <= page->width(), qPrintable(w->objectName() + " sticks out"));
        }
        // The keyboard visits the controls as they are laid out: row by row, each from left to
        // right; EAN-8's frame stands in the row of "Enable".
        static const QHash<int, QStringList> keyboard{
            {11, {"Check2_26", "Check2_30", "Check2_27", "Check2_31", "Check2_28", "Check2_29"}},
            {12, {"Check2_32", "Check2_36", "Check2_33", "Check2_34", "Check2_35"}},
            {13, {"Check2_37", "Option4_0", "Option4_1", "Option4_2", "Check2_38", "Check2_39", "Check2_40"}},
            {14, {"Check2_44", "Check2_45", "Check2_43", "Check2_42", "Check2_41"}},
            {15, {"Check2_46"}},
            {17, {"Check3_0", "Check3_1", "Check3_2"}},
        };
        QList<QWidget*> visits;
        for (const QString& name : keyboard[tab]) visits << page->findChild<QWidget*>(name);
        // The set comparison ensures the keyboard list names exactly the tab's controls; a name
        // not found would put a null pointer into visits and fail here.
        QCOMPARE(QSet<QWidget*>(visits.cbegin(), visits.cend()), QSet<QWidget*>(order.cbegin(), order.cend()));
        // Walks Qt's focus chain between consecutive entries: on EAN-13, the first focusable
        // control on this page after Check2_26 must be Check2_30.
        for (qsizetype k = 1; k < visits.size(); ++k) {
            QWidget* next = visits[k - 1]->nextInFocusChain();
            // Controls of other tabs are hidden and never take the focus here.
            while (next != visits[k] && (next->focusPolicy() == Qt::NoFocus || !page->isAncestorOf(next)))
                next = next->nextInFocusChain();
            QVERIFY2(next == visits[k], qPrintable(visits[k]->objectName()));
        }
    }

    // An image in, what the tab shows, what an Accept of what it shows stores, and what it
    // stores with every box turned over.
    void showAndAccept_data() {
        // "option" is -1 on non-EAN-8 rows and is only compared for tab 13.
        QTest::addColumn<int>("tab");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<int>("option"); // EAN-8 only
        // accepted lists the cells the first Accept changes, empty when the image comes back
        // unchanged; turnedOver lists them after every box is flipped and accepted again.
        QTest::addColumn<Cells>("accepted");
        QTest::addColumn<Cells>("turnedOver");
        const Cells ones11{{2, 0xFF}, {3, 0xFF}, {12, 0xFF}, {30, 0xFF}};
        const Cells zeros11{{2, 0x00}, {3, 0x00}, {12, 0x00}, {30, 0x00}};
        QTest::newRow("EAN-13, all ones") << 11 << ones11 << states("111000") << -1 << Cells{}
                                          << Cells{{2, 0xDF}, {3, 0xFE}, {12, 0xF8}, {30, 0xFD}};
        QTest::newRow("EAN-13, all zeros") << 11 << zeros11 << states("000111") << -1 << Cells{}
                                           << Cells{{2, 0x20}, {3, 0x01}, {12, 0x07}, {30, 0x02}};
        // Cell 12 = 0x05 ticks Transmit (0x04 set), leaves Truncate 1st unticked (0x01 set,
        // inverted) and ticks Truncate 2nd (0x02 clear); cell 30 = 0xFD ticks Checkdigit, giving
        // "101011".
        QTest::newRow("EAN-13, mixed") << 11 << Cells{{2, 0x20}, {3, 0xFE}, {12, 0x05}, {30, 0xFD}}
                                       << states("101011") << -1 << Cells{}
                                       << Cells{{2, 0x00}, {3, 0xFF}, {12, 0x02}, {30, 0xFF}};
        QTest::newRow("UPC-A, all ones") << 12 << Cells{{2, 0xFF}, {3, 0xFF}, {12, 0xFF}}
                                         << states("11101") << -1 << Cells{}
                                         << Cells{{2, 0xDF}, {3, 0xFE}, {12, 0xC7}};
        QTest::newRow("UPC-A, all zeros") << 12 << Cells{{2, 0x00}, {3, 0x00}, {12, 0x00}}
                                          << states("00010") << -1 << Cells{}
                                          << Cells{{2, 0x20}, {3, 0x01}, {12, 0x38}};
        // Both option bits are set, so option 0 shows; turnedOver leaves cells 11 and 13 alone
        // because the options are not boxes and stay selected.
        QTest::newRow("EAN-8, all ones") << 13 << Cells{{2, 0xFF}, {3, 0xFF}, {11, 0xFF}, {12, 0xFF}, {13, 0xFF}}
                                         << states("1110") << 0 << Cells{}
                                         << Cells{{2, 0xBF}, {3, 0xFE}, {12, 0x3F}};
        QTest::newRow("EAN-8, all zeros") << 13 << Cells{{2, 0x00}, {3, 0x00}, {11, 0x00}, {12, 0x00}, {13, 0x00}}
                                          << states("0001") << 2 << Cells{}
                                          << Cells{{2, 0x40}, {3, 0x01}, {12, 0xC0}};
        QTest::newRow("UPC-E, all ones") << 14 << Cells{{2, 0xFF}, {3, 0xFF}, {13, 0xFF}}
                                         << states("11101") << -1 << Cells{}
                                         << Cells{{2, 0x7F}, {3, 0xFE}, {13, 0xF8}};
        QTest::newRow("UPC-E, all zeros") << 14 << Cells{{2, 0x00}, {3, 0x00}, {13, 0x00}}
                                          << states("00010") << -1 << Cells{}
                                          << Cells{{2, 0x80}, {3, 0x01}, {13, 0x07}};
        // Cell 14 as a whole: 102 shows ticked, and 0, 1, 101 and 255 show unticked. An unticked
        // Accept stores 0, so 1, 101 and 255 come back as 0, and a ticked Accept stores 102.
        QTest::newRow("ISBN/ISSN on") << 15 << Cells{{14, 102}} << states("1") << -1 << Cells{}
                                      << Cells{{14, 0}};
        QTest::newRow("ISBN/ISSN off") << 15 << Cells{{14, 0}} << states("0") << -1 << Cells{}
                                       << Cells{{14, 102}};
        QTest::newRow("ISBN/ISSN 101 is off") << 15 << Cells{{14, 101}} << states("0") << -1 << Cells{{14, 0}}
                                              << Cells{{14, 102}};
        QTest::newRow("ISBN/ISSN 1 is off") << 15 << Cells{{14, 1}} << states("0") << -1 << Cells{{14, 0}}
                                            << Cells{{14, 102}};
        QTest::newRow("ISBN/ISSN 255 is off") << 15 << Cells{{14, 255}} << states("0") << -1 << Cells{{14, 0}}
                                              << Cells{{14, 102}};
        // Accept rewrites all of cell 32 from the three boxes: 0xFF stores 0xE0, 0xA5 (bits 0x80
        // and 0x20 set) stores 0xA0, and 0x40 comes back unchanged.
        QTest::newRow("RSS-14, all ones: bits 0-4 cleared") << 17 << Cells{{32, 0xFF}} << states("111") << -1
                                                            << Cells{{32, 0xE0}} << Cells{{32, 0x00}};
        QTest::newRow("RSS-14, only bits 0-4") << 17 << Cells{{32, 0x1F}} << states("000") << -1
                                               << Cells{{32, 0x00}} << Cells{{32, 0xE0}};
        QTest::newRow("RSS-14, check digit plain") << 17 << Cells{{32, 0xA5}} << states("101") << -1
                                                   << Cells{{32, 0xA0}} << Cells{{32, 0x40}};
        QTest::newRow("RSS-14, check digit not sent") << 17 << Cells{{32, 0x40}} << states("010") << -1
                                                      << Cells{} << Cells{{32, 0xA0}};
    }
    void showAndAccept() {
        QFETCH(int, tab);
        QFETCH(Cells, cells);
        QFETCH(QList<bool>, shown);
        QFETCH(int, option);
        QFETCH(Cells, accepted);
        QFETCH(Cells, turnedOver);
        const TabInfo& t = info(tab);
        // Two seeds give the bits outside the tab's masks two different random values, and Accept
        // must keep them either way.
        for (quint32 seed : {1u, 2u}) {
            const SettingsImage image = with(randomImage(seed), cells);
            BarcodePage p(image);
            p.showTab(tab);
            frmBarcode& f = *p.page;
            QCOMPARE(shownStates(f, t), shown);
            if (tab == 13) QCOMPARE(selectedOption(f), option);
            verifyEnabling(f, t);

            p.accept(tab);
            compareImages(p.cells(), with(image, accepted));
            QVERIFY(p.state().SettingsModified);
            // Exactly one message must have been recorded, with the text "O.K. ".
            QCOMPARE(p.t.dialogs.texts(), QStringList{"O.K. "});

            // Shown again from the stored image, then every box turned over by clicks.
            p.showTab(tab == 11 ? 12 : 11);
            // Showing another tab and then this one makes the boxes re-read the stored image
            // instead of keeping what they showed; EAN-13 switches through UPC-A.
            p.showTab(tab);
            QCOMPARE(shownStates(f, t), shown);
            for (const BoxInfo& b : t.boxes) box(f, b)->toggle();
            p.accept(tab);
            compareImages(p.cells(), with(image, turnedOver));
        }
    }

    void defaultThenAcceptStoresTheFactoryValues_data() { addTabRows(); }
    // Default must change only the controls, leaving the stored cells and the modified flag alone,
    // and a later Accept must write the factory bits.
    void defaultThenAcceptStoresTheFactoryValues() {
        QFETCH(int, tab);
        const TabInfo& t = info(tab);
        const SettingsImage factory = defaultMagImage();
        // Every owned bit the opposite of the factory's, every other cell random.
        SettingsImage image = randomImage(7);
        // Writing ~factory within each mask gives every owned bit the opposite of its factory
        // value, so both Default and Accept have something to change.
        for (const Bit& b : t.owned) image.setBits(b.cell, b.mask, ~factory[b.cell]);
        BarcodePage p(image);
        p.showTab(tab);
        frmBarcode& f = *p.page;
        // The confirmation is answered Yes.
        p.pressDefault(tab, MsgAnswer::Yes);

        QList<bool> factoryStates;
        for (const BoxInfo& b : t.boxes) factoryStates << b.factory;
        QCOMPARE(shownStates(f, t), factoryStates);
        if (tab == 13) QCOMPARE(selectedOption(f), 2);
        verifyEnabling(f, t);
        // Every switching tab has factory true on "Enable" in the table, so after Default its
        // dependents are enabled.
        if (t.switches) QVERIFY(box(f, t.boxes[0])->isChecked());
        QVERIFY(p.cells() == image);
        QVERIFY(!p.state().SettingsModified);

        p.accept(tab);
        SettingsImage expected = image;
        for (const Bit& b : t.owned) expected.setBits(b.cell, b.mask, factory[b.cell]);
        compareImages(p.cells(), expected);
        // Each owned cell must differ from before; this holds because every owned mask is nonzero
        // and all its bits were flipped.
        for (const Bit& b : t.owned) QVERIFY(p.cells()[b.cell] != image[b.cell]);
    }

    // Cell 11 bit 1 (zeros in front) decides first; cell 13 bit 3 alone means zeros in the
    // middle. Accept writes the selected option into both cells, whether the frame can be used
    // or not.
    void ean8Conversion_data() {
        QTest::addColumn<bool>("front");  // cell 11 bit 1
        QTest::addColumn<bool>("middle"); // cell 13 bit 3
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chosen"); // -1: as shown
        // Untick EAN-8's "Enable" after the option is chosen.
        QTest::addColumn<bool>("switchedOff");
        QTest::addColumn<bool>("storedFront");
        QTest::addColumn<bool>("storedMiddle");
        // Cell 11's bit selects option 0 whatever cell 13 holds, cell 13's bit alone selects
        // option 1, neither selects 2. Accepting option 0 stores both bits, option 1 only the
        // middle bit, option 2 neither.
        QTest::newRow("neither") << false << false << 2 << -1 << false << false << false;
        QTest::newRow("middle only") << false << true << 1 << -1 << false << false << true;
        QTest::newRow("front only: front shown, both stored") << true << false << 0 << -1 << false << true << true;
        QTest::newRow("both") << true << true << 0 << -1 << false << true << true;
        QTest::newRow("front chosen") << false << false << 2 << 0 << false << true << true;
        QTest::newRow("middle chosen") << true << true << 0 << 1 << false << false << true;
        QTest::newRow("disable chosen") << true << false << 0 << 2 << false << false << false;
        QTest::newRow("frame switched off still stores") << false << true << 1 << 0 << true << true << true;
    }
    void ean8Conversion() {
        QFETCH(bool, front);
        QFETCH(bool, middle);
        QFETCH(int, shown);
        QFETCH(int, chosen);
        QFETCH(bool, switchedOff);
        QFETCH(bool, storedFront);
        QFETCH(bool, storedMiddle);
        // others fills the rest of cells 11 and 13 with all zeros or all ones, so Accept must
        // touch only bit 0x02 of cell 11 and bit 0x08 of cell 13.
        for (int others : {0x00, 0xFF}) {
            SettingsImage image = randomImage(3);
            // With others 0xFF and front false, cell 11 becomes 0xFD.
            image.set(11, (others & ~0x02) | (front ? 0x02 : 0));
            image.set(13, (others & ~0x08) | (middle ? 0x08 : 0));
            // Ticks EAN-8's "Enable" so the frame starts usable.
            image.setBits(2, 0x40, 0x40);
            // Another option selected beforehand must not stay.
            BarcodePage p(image);
            frmBarcode& f = *p.page;
            // Preselects an option that showing the tab must replace: shown 2 preselects 0, shown
            // 0 preselects 1.
            f.Option4[(shown + 1) % 3]->setChecked(true);
            p.showTab(13);
            QCOMPARE(selectedOption(f), shown);
            if (chosen >= 0) f.Option4[chosen]->click();
            if (switchedOff) {
                // Check2[37] is EAN-8's "Enable"; clicking unticks it and disables the frame.
                f.Check2[37]->click();
                QVERIFY(!f.Option4[selectedOption(f)]->isEnabled());
            }
            p.accept(13);
            SettingsImage expected = image;
            expected.set(11, (others & ~0x02) | (storedFront ? 0x02 : 0));
            expected.set(13, (others & ~0x08) | (storedMiddle ? 0x08 : 0));
            // The cleared "Enable" bit is stored together with the options.
            if (switchedOff) expected.setBits(2, 0x40, 0);
            compareImages(p.cells(), expected);
        }
    }

    // ADD-ON 2/5 is one bit on four tabs, and EAN-13 and UPC-A share their "Enable" bit: an
    // Accept stores the box of its own tab, whatever the other tabs' boxes hold, and the other
    // tabs show the new value at their next showing.
    void sharedBitsFollowTheTabAcceptedLast_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("ticked");
        for (int t : {11, 12, 13, 14})
            for (bool ticked : {true, false}) QTest::addRow("tab %d %s", t, ticked ? "ticked" : "unticked") << t << ticked;
    }
    void sharedBitsFollowTheTabAcceptedLast() {
        QFETCH(int, tab);
        QFETCH(bool, ticked);
        const int addOn[] = {27, 33, 38, 43}; // tabs 11 to 14
        const int eanUpcEnable[] = {26, 32};  // tabs 11 and 12
        SettingsImage image = randomImage(5);
        // Both shared bits start opposite to what will be accepted, so the stored image shows the
        // write.
        image.setBits(3, 0x01, ticked ? 0 : 1);
        image.setBits(2, 0x20, ticked ? 0 : 0x20);
        BarcodePage p(image);
        frmBarcode& f = *p.page;
        p.showTab(tab);
        // The other tabs' boxes hold the opposite, unaccepted.
        for (int i : addOn) f.Check2[i]->setChecked(!ticked);
        for (int i : eanUpcEnable) f.Check2[i]->setChecked(!ticked);
        // addOn[tab - 11] is this tab's own ADD-ON box, set after the others so it alone holds
        // ticked.
        f.Check2[addOn[tab - 11]]->setChecked(ticked);
        // Only tabs 11 and 12 carry the shared "Enable".
        if (tab <= 12) f.Check2[eanUpcEnable[tab - 11]]->setChecked(ticked);
        p.accept(tab);

        SettingsImage expected = image;
        expected.setBits(3, 0x01, ticked ? 1 : 0);
        // Tabs 13 and 14 must leave cell 2 bit 0x20 alone even though the EAN-13 and UPC-A boxes
        // hold the opposite.
        if (tab <= 12) expected.setBits(2, 0x20, ticked ? 0x20 : 0);
        compareImages(p.cells(), expected);
        for (int other : {11, 12, 13, 14}) {
            if (other == tab) continue;
            p.showTab(other);
            QCOMPARE(f.Check2[addOn[other - 11]]->isChecked(), ticked);
            // A shared "Enable" follows the new value only when tab 11 or 12 was accepted;
            // otherwise it shows the image's original, opposite value.
            if (other <= 12) QCOMPARE(f.Check2[eanUpcEnable[other - 11]]->isChecked(), tab <= 12 ? ticked : !ticked);
        }
    }

    void enablingRules_data() {
        QTest::addColumn<int>("tab");
        for (int t : {11, 12, 13, 14}) QTest::addRow("tab %d", t) << t;
    }
    void enablingRules() {
        QFETCH(int, tab);
        const TabInfo& t = info(tab);
        const Bit enableBit = t.boxes[0].bit;
        SettingsImage image = randomImage(9);
        // Clearing the "Enable" bits makes the tab open switched off.
        image.setBits(enableBit.cell, enableBit.mask, 0);
        BarcodePage p(image);
        frmBarcode& f = *p.page;
        QAbstractButton* enable = box(f, t.boxes[0]);
        p.showTab(tab);
        QVERIFY(!enable->isChecked());
        verifyEnabling(f, t);

        // A mouse press inside the box near its left edge, going through Qt's event handling
        // instead of click().
        QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
        QVERIFY(enable->isChecked());
        verifyEnabling(f, t);

        // Switched off, the others keep their states and are stored all the same.
        const QList<bool> states = shownStates(f, t);
        // Flips every other box while they are usable, then unticks "Enable".
        for (qsizetype k = 1; k < t.boxes.size(); ++k) box(f, t.boxes[k])->click();
        enable->click();
        verifyEnabling(f, t);
        QList<bool> expected = states;
        // Every state is inverted, "Enable" included, since it went from ticked to unticked.
        for (qsizetype k = 0; k < expected.size(); ++k) expected[k] = !expected[k];
        QCOMPARE(shownStates(f, t), expected);
        p.accept(tab);
        p.showTab(tab == 11 ? 12 : 11);
        p.showTab(tab);
        // After Accept and a fresh showing, the disabled boxes keep their flipped states, so they
        // were stored while disabled.
        QCOMPARE(shownStates(f, t), expected);
        verifyEnabling(f, t);

        // Default switches it on again.
        p.pressDefault(tab, MsgAnswer::Yes);
        // "Enable"'s factory state is ticked on all four tabs.
        QVERIFY(enable->isChecked());
        verifyEnabling(f, t);
    }

    // The ISBN/ISSN and RSS-14 boxes and the EAN/UPC boxes other than "Enable" switch nothing.
    void otherBoxesSwitchNothing_data() { addTabRows(); }
    void otherBoxesSwitchNothing() {
        QFETCH(int, tab);
        const TabInfo& t = info(tab);
        BarcodePage p(randomImage(11));
        frmBarcode& f = *p.page;
        p.showTab(tab);
        // On switching tabs, starts at 1 to skip "Enable", which does switch the others.
        for (qsizetype k = t.switches ? 1 : 0; k < t.boxes.size(); ++k) {
            QAbstractButton* b = box(f, t.boxes[k]);
            // The fixture describes the tab's controls, one line per control starting with its
            // object name.
            QStringList before = p.snapshot(tab);
            b->click();
            QStringList after = p.snapshot(tab);
            // The trailing space keeps a name from matching a longer one it prefixes, as Check2_3
            // would match Check2_30.
            const QString mine = b->objectName() + QLatin1Char(' ');
            before.removeIf([&](const QString& s) { return s.startsWith(mine); });
            after.removeIf([&](const QString& s) { return s.startsWith(mine); });
            QCOMPARE(after, before);
        }
    }
};

// Builds a Qt application and runs each test slot, once per row of its data function.
QTEST_MAIN(TestEanUpcTabs)
#include "tst_eanupctabs.moc"
