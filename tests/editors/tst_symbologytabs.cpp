/*
 * Checks the symbology tabs of the barcode page against a table that maps each check box and
 * option to a cell of the settings image, a bit mask and the values it writes. Each test builds a
 * BarcodePage around an image and shows a tab. It then reads the controls through shown, usable
 * and framesOutOfStep, changes them with change or real mouse clicks, and calls accept or
 * pressDefault. The expected image after Accept comes from storedFromControls, and a few rows
 * spell out cell values by hand as a second check. Tabs lists the tab numbers in the table's
 * order, and the factory and creation tables below are indexed by that position.
 */
#include "BarcodePageFixture.h"
#include "Docking.h"
#include "Twips.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QRandomGenerator>

using namespace hvx;
using namespace hvx::test;

// Lets SettingsImage travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(hvx::SettingsImage)

namespace {

// One control of a tab and the bits it stands for. A check box writes `on` when ticked and
// `off` when clear; an option (off = -1) writes `on` when selected. Cell -1: no cell.
struct Control {
    const char* name;
    // Index into the settings image. -1 marks a control with no stored bits, which
    // storedFromControls and the Default check skip.
    int cell;
    int mask;
    // Written when ticked or selected. For an inverted box this is 0: Check2_14 has on 0 and off
    // 0x10, so ticking it clears bit 4 of cell 30.
    int on;
    int off;
};

// Stored in off to mark a radio option. An unselected option writes nothing, so a group's bits
// come only from its selected member.
constexpr int Option = -1;

// A frame of a tab and the "Enable" box that switches it (none: the frame is always usable).
struct Frame {
    const char* name;
    // Object name of the box that switches the frame. It is null in tab 0, where the frames stay
    // usable and only the controls themselves are switched.
    const char* enable;
};

struct Tab {
    // The tab number as passed to showTab and to SSTab1->page.
    int tab;
    QList<Control> controls;
    QList<Frame> frames = {};
};

// Linear search over a static table built once. An unknown tab number stops the whole run with
// qFatal rather than failing one row. In tab 8, cell 29 holds two option groups: mask 0x30 for the
// MOD scheme and mask 0xC0 for transmit or truncate. In tab 9, cell 10 holds the start/end box at
// 0xC0 and a four-way group at 0x03.
const Tab& tabInfo(int tab) {
    static const QList<Tab> tabs = {
        {0,
         {{"Check1_0", 2, 0x01, 0x01, 0},
          {"Check1_1", 5, 0x01, 0x01, 0},
          {"Check1_2", 5, 0x02, 0x02, 0},
          {"Check1_3", 5, 0x08, 0x08, 0},
          {"Check1_4", 5, 0x04, 0x04, 0},
          {"Check1_5", 5, 0x40, 0x40, 0},
          {"Check1_6", 5, 0x80, 0x80, 0}},
         {{"Frame1", nullptr}, {"Frame2", nullptr}}},
        {5, {{"Check2_15", 3, 0x02, 0x02, 0}, {"Check2_14", 30, 0x10, 0, 0x10}, {"Check2_13", 11, 0x01, 0x01, 0}}},
        {6,
         {{"Check2_16", 3, 0x08, 0x08, 0},
          {"Option1_0", 6, 0x01, 0x01, Option},
          {"Option1_1", 6, 0x01, 0x00, Option},
          {"Check2_17", 6, 0x02, 0x02, 0},
          {"Check2_18", 30, 0x04, 0x04, 0}},
         {{"Frame3", "Check2_16"}}},
        {7, {{"Check2_20", 3, 0x04, 0x04, 0}, {"Check2_19", 30, 0x08, 0, 0x08}}},
        {8,
         {{"Check2_21", 3, 0x10, 0x10, 0},
          {"Check2_22", 30, 0x01, 0x01, 0},
          {"Option2_0", 29, 0x30, 0x10, Option},
          {"Option2_1", 29, 0x30, 0x00, Option},
          {"Option2_2", 29, 0x30, 0x20, Option},
          {"Option2_3", 29, 0xC0, 0xC0, Option},
          {"Option2_4", 29, 0xC0, 0x00, Option},
          {"Option2_5", 29, 0xC0, 0x40, Option}},
         {{"Frame4", "Check2_21"}, {"Frame5", "Check2_21"}}},
        {9,
         {{"Check2_23", 2, 0x10, 0x10, 0},
          {"Check2_24", 10, 0xC0, 0xC0, 0},
          {"Option3_0", 10, 0x03, 0, Option},
          {"Option3_1", 10, 0x03, 1, Option},
          {"Option3_2", 10, 0x03, 2, Option},
          {"Option3_3", 10, 0x03, 3, Option}},
         {{"Frame6", "Check2_23"}}},
        {10, {{"Check2_25", -1, 0, 0, 0}}},
    };
    for (const Tab& t : tabs)
        if (t.tab == tab) return t;
    qFatal("no such tab");
}

// Same order as the table above; the per-tab expectation lists in the tests follow this order.
const QList<int> Tabs = {0, 5, 6, 7, 8, 9, 10};

// A missing control aborts the run, so a renamed widget cannot pass silently.
QAbstractButton* control(frmBarcode* page, const QString& name) {
    auto* b = page->findChild<QAbstractButton*>(name);
    if (!b) qFatal("no control %s", qPrintable(name));
    return b;
}

// What a tab's controls show, one character each: "x" ticked or selected, "-" not.
QString shown(frmBarcode* page, int tab) {
    QString s;
    // Character i stands for controls[i] of the tab's entry, so a string like "x-x" reads in table
    // order.
    for (const Control& c : tabInfo(tab).controls) s += control(page, c.name)->isChecked() ? 'x' : '-';
    return s;
}

// Which of a tab's controls can be used, one character each.
QString usable(frmBarcode* page, int tab) {
    QString s;
    for (const Control& c : tabInfo(tab).controls) s += control(page, c.name)->isEnabled() ? '1' : '0';
    return s;
}

// The frames of a tab whose usability does not follow their "Enable" box; a disabled frame is
// what makes its options unavailable.
QStringList framesOutOfStep(frmBarcode* page, int tab) {
    QStringList wrong;
    for (const Frame& f : tabInfo(tab).frames) {
        auto* frame = page->findChild<QGroupBox*>(QLatin1String(f.name));
        if (!frame) qFatal("no frame %s", f.name);
        // A frame without an enabling box should always be usable; otherwise it should follow that
        // box's tick.
        const bool shouldBe = !f.enable || control(page, QLatin1String(f.enable))->isChecked();
        if (frame->isEnabled() != shouldBe) wrong << QLatin1String(f.name);
    }
    return wrong;
}

// The image an Accept of the tab must leave: `before` with the tab's bits as its controls stand.
SettingsImage storedFromControls(frmBarcode* page, int tab, SettingsImage before) {
    // The result starts from the image the page was built with, so cells and bits the tab does not
    // own must come through Accept unchanged.
    for (const Control& c : tabInfo(tab).controls) {
        if (c.cell < 0) continue;
        const bool checked = control(page, c.name)->isChecked();
        // A box writes one value or the other, so both of its states matter, while an option
        // writes only when selected. For example, a ticked Check2_14 gives setBits(30, 0x10, 0).
        if (c.off != Option) before.setBits(c.cell, c.mask, checked ? c.on : c.off);
        else if (checked) before.setBits(c.cell, c.mask, c.on);
    }
    return before;
}

SettingsImage filled(int value) {
    SettingsImage img;
    for (int i = 0; i < SettingsImage::SettingCount; ++i) img.set(i, value);
    return img;
}

// Random values everywhere (the same on every run), with the given cells overwritten.
SettingsImage randomImage(quint32 seed, std::initializer_list<std::pair<int, int>> cells = {}) {
    QRandomGenerator random(seed);
    SettingsImage img;
    // bounded(256) yields 0 to 255, one byte per cell. The fixed seed makes each row's image the
    // same on every run.
    for (int i = 0; i < SettingsImage::SettingCount; ++i) img.set(i, int(random.bounded(256)));
    // Applied after the random fill, so the cells a row depends on hold exact values.
    for (auto [cell, value] : cells) img.set(cell, value);
    return img;
}

// A control changed as a click would, also when it is disabled: a box flips, an option is selected.
void change(frmBarcode* page, const QString& name) {
    QAbstractButton* b = control(page, name);
    // Selecting a radio leaves Qt's auto-exclusivity to clear the other options of its group; a
    // box is toggled instead.
    if (qobject_cast<QRadioButton*>(b)) b->setChecked(true);
    else b->setChecked(!b->isChecked());
}

} // namespace

class TestSymbologyTabs : public QObject {
    Q_OBJECT
private slots:
    void showThenAccept_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<SettingsImage>("image");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QStringList>("changes");
        const SettingsImage ones = filled(0xFF);
        const SettingsImage zeros = filled(0);

        QTest::newRow("0 all ones") << 0 << ones << "xxxxxxx" << "1111111" << QStringList{"Check1_0", "Check1_3"};
        // With all zeros only the two Enable boxes, Check1_0 and Check1_5, stay usable, hence
        // "1000010".
        QTest::newRow("0 all zeros") << 0 << zeros << "-------" << "1000010" << QStringList{"Check1_5", "Check1_6"};
        QTest::newRow("0 random") << 0 << randomImage(1, {{2, 0x5A}, {5, 0x39}}) << "-x-x---" << "1000010"
                                  << QStringList{"Check1_2"};
        QTest::newRow("5 all ones") << 5 << ones << "x-x" << "111" << QStringList{"Check2_14"};
        // Check2_14 is inverted, so it shows ticked on all zeros and clear on all ones.
        QTest::newRow("5 all zeros") << 5 << zeros << "-x-" << "100" << QStringList{"Check2_15"};
        QTest::newRow("5 random") << 5 << randomImage(2, {{3, 0xFD}, {30, 0xEF}, {11, 0x02}}) << "-x-" << "100"
                                  << QStringList{"Check2_13", "Check2_14"};
        QTest::newRow("6 all ones") << 6 << ones << "xx-xx" << "11111" << QStringList{"Option1_1"};
        QTest::newRow("6 all zeros") << 6 << zeros << "--x--" << "10000" << QStringList{"Option1_0", "Check2_17"};
        QTest::newRow("6 random") << 6 << randomImage(3, {{3, 0x4C}, {6, 0xFC}, {30, 0x04}}) << "x-x-x" << "11111"
                                  << QStringList{"Check2_16"};
        QTest::newRow("7 all ones") << 7 << ones << "x-" << "11" << QStringList{"Check2_19"};
        QTest::newRow("7 all zeros") << 7 << zeros << "-x" << "10" << QStringList{"Check2_20"};
        QTest::newRow("7 random") << 7 << randomImage(4, {{3, 0xFB}, {30, 0x08}}) << "--" << "10"
                                  << QStringList{"Check2_19"};
        // Bits 4-5 of cell 29 at 0x30 have no option: the first showing keeps "MOD 10".
        QTest::newRow("8 all ones") << 8 << ones << "xx-x-x--" << "11111111" << QStringList{};
        QTest::newRow("8 all zeros") << 8 << zeros << "---x--x-" << "10000000"
                                     << QStringList{"Option2_0", "Option2_5"};
        QTest::newRow("8 random") << 8 << randomImage(5, {{3, 0x5F}, {29, 0x63}, {30, 0xFE}}) << "x---x--x" << "11111111"
                                  << QStringList{"Option2_3", "Check2_22"};
        QTest::newRow("9 all ones") << 9 << ones << "xx---x" << "111111" << QStringList{};
        // Cell 10 = 0 selects Option3_0, but Codabar is off, so only Check2_23 stays usable.
        QTest::newRow("9 all zeros") << 9 << zeros << "--x---" << "100000" << QStringList{"Option3_2"};
        // One of the two start/end bits: the box shows clear and Accept clears both.
        QTest::newRow("9 only bit 7") << 9 << randomImage(6, {{2, 0xEF}, {10, 0x81}}) << "---x--" << "100000"
                                      << QStringList{};
        // Bit 6 alone does not tick Check2_24 either. Cell 2's bit 4 ticks Check2_23, and 0x7E &
        // 0x03 = 2 selects Option3_2.
        QTest::newRow("9 only bit 6") << 9 << randomImage(7, {{2, 0x10}, {10, 0x7E}}) << "x---x-" << "111111"
                                      << QStringList{"Option3_0"};
        // A null shows string skips the display checks. Selecting Option3_2 sets bits 0-1 of 0x3F
        // to 2, and with Check2_24 clear, Accept stores 0x3E.
        QTest::newRow("9 0x3F") << 9 << randomImage(8, {{10, 0x3F}}) << QString() << QString()
                                << QStringList{"Option3_2"};
        QTest::newRow("10 all ones") << 10 << ones << "x" << "1" << QStringList{"Check2_25"};
        QTest::newRow("10 all zeros") << 10 << zeros << "x" << "1" << QStringList{};
    }
    void showThenAccept() {
        QFETCH(int, tab);
        QFETCH(SettingsImage, image);
        QFETCH(QString, shows);
        QFETCH(QString, enabled);
        QFETCH(QStringList, changes);
        BarcodePage p(image);
        p.showTab(tab);
        QCOMPARE(p.page->currentTab(), tab);
        // Rows with a null shows string test only what Accept writes.
        if (!shows.isNull()) {
            QCOMPARE(shown(p.page, tab), shows);
            QCOMPARE(usable(p.page, tab), enabled);
            QCOMPARE(framesOutOfStep(p.page, tab), QStringList());
        }
        for (const QString& name : changes) change(p.page, name);
        // The expected image is taken after the changes and before Accept, from the controls as
        // they stand.
        const SettingsImage expected = storedFromControls(p.page, tab, image);
        p.accept(tab);
        compareImages(p.cells(), expected);
        // Accept marks the settings modified and shows exactly one message.
        QVERIFY(p.state().SettingsModified);
        QCOMPARE(p.t.dialogs.texts(), QStringList{"O.K. "});
    }

    // A few results written out, so that the table of bits above is not the only judge.
    void acceptWritesTheseCells_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<SettingsImage>("image");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QList<int>>("cellValues"); // cell, value, cell, value...
        QTest::newRow("Code 39 off, transmit check character off")
            << 0 << filled(0xFF) << QStringList{"Check1_0", "Check1_3"} << QList<int>{2, 0xFE, 5, 0xF7};
        QTest::newRow("Code 128 check digit ticked clears bit 4")
            << 5 << filled(0xFF) << QStringList{"Check2_14"} << QList<int>{30, 0xEF, 3, 0xFF, 11, 0xFF};
        QTest::newRow("Code 128 check digit clear sets bit 4")
            << 5 << filled(0) << QStringList{"Check2_14"} << QList<int>{30, 0x10, 3, 0x00, 11, 0x00};
        // Selecting "Two" stores 0 in bit 0 of cell 6, which takes 0xFF to 0xFE.
        QTest::newRow("Code 11 \"One\" shown, \"Two\" stored")
            << 6 << filled(0xFF) << QStringList{"Option1_1"} << QList<int>{6, 0xFE, 3, 0xFF, 30, 0xFF};
        QTest::newRow("Code 93 check digit ticked clears bit 3")
            << 7 << filled(0xFF) << QStringList{"Check2_19"} << QList<int>{30, 0xF7, 3, 0xFF};
        QTest::newRow("MSI 0x30 shown as MOD 10, stored as 0")
            << 8 << filled(0xFF) << QStringList{} << QList<int>{29, 0xCF, 3, 0xFF, 30, 0xFF};
        QTest::newRow("MSI MOD 10-10 and truncate 1st")
            << 8 << filled(0) << QStringList{"Option2_0", "Option2_5"} << QList<int>{29, 0x50, 3, 0x00, 30, 0x00};
        // Cell 10 = 0x81: Check2_24 shows clear because only bit 7 of 0xC0 is set. Accept then
        // clears both bits, leaving 0x01.
        QTest::newRow("Codabar only bit 7") << 9 << randomImage(6, {{2, 0xEF}, {10, 0x81}}) << QStringList{}
                                            << QList<int>{10, 0x01, 2, 0xEF};
        QTest::newRow("Codabar 0x3F with ABCD/TN*E")
            << 9 << randomImage(8, {{10, 0x3F}}) << QStringList{"Option3_2"} << QList<int>{10, 0x3E};
    }
    void acceptWritesTheseCells() {
        QFETCH(int, tab);
        QFETCH(SettingsImage, image);
        QFETCH(QStringList, changes);
        QFETCH(QList<int>, cellValues);
        BarcodePage p(image);
        p.showTab(tab);
        for (const QString& name : changes) change(p.page, name);
        p.accept(tab);
        // Reads cell and value pairs. The i + 1 bound stops before a lone trailing cell.
        for (int i = 0; i + 1 < cellValues.size(); i += 2) QCOMPARE(p.cells()[cellValues[i]], cellValues[i + 1]);
    }

    void defaultThenAcceptStoresTheFactoryValues_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<SettingsImage>("image");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("enabled");
        // Factory display and usability per tab, indexed by the position in Tabs.
        const QList<std::pair<QString, QString>> factory = {
            {"x--x---", "1111110"}, {"xx-", "111"},           {"x-x-x", "11111"}, {"-x", "10"},
            {"x--x--x-", "11111111"}, {"x--x--", "111111"}, {"x", "1"},
        };
        for (int i = 0; i < Tabs.size(); ++i) {
            const int tab = Tabs[i];
            QTest::addRow("tab %d, all ones", tab) << tab << filled(0xFF) << factory[i].first << factory[i].second;
            // A seed of 20 + tab gives each tab its own repeatable image.
            QTest::addRow("tab %d, random", tab)
                << tab << randomImage(quint32(20 + tab)) << factory[i].first << factory[i].second;
        }
    }
    void defaultThenAcceptStoresTheFactoryValues() {
        QFETCH(int, tab);
        QFETCH(SettingsImage, image);
        QFETCH(QString, shows);
        QFETCH(QString, enabled);
        BarcodePage p(image);
        p.showTab(tab);
        // Every control away from its factory state, so that Default has to put each back.
        const QList<Control>& controls = tabInfo(tab).controls;
        // Boxes are set to the opposite of their factory state. Each option that is not
        // factory-selected is selected in turn, so the last one wins its group and the factory
        // choice ends up clear.
        for (int i = 0; i < controls.size(); ++i) {
            QAbstractButton* b = control(p.page, controls[i].name);
            if (controls[i].off != Option) b->setChecked(shows[i] == '-');
            else if (shows[i] == '-') b->setChecked(true);
        }
        // Guards the test itself: if nothing moved, Default would have nothing to restore.
        QVERIFY(shown(p.page, tab) != shows);

        p.pressDefault(tab, MsgAnswer::Yes);
        QCOMPARE(shown(p.page, tab), shows);
        QCOMPARE(usable(p.page, tab), enabled);
        QCOMPARE(framesOutOfStep(p.page, tab), QStringList());
        // Default changes only the controls. The image stays as built, and nothing is marked
        // modified until Accept.
        QVERIFY(p.cells() == image);
        QVERIFY(!p.state().SettingsModified);

        p.accept(tab);
        SettingsImage expected = image;
        // Only the tab's own masked bits take their values from defaultMagImage; every other bit
        // keeps the image it started with.
        const SettingsImage factory = defaultMagImage();
        for (const Control& c : controls)
            if (c.cell >= 0) expected.setBits(c.cell, c.mask, factory[c.cell]);
        compareImages(p.cells(), expected);
        QVERIFY(p.state().SettingsModified);
        QCOMPARE(p.t.dialogs.last().text, QStringLiteral("O.K. "));
    }

    // Before a tab is first shown its controls stand as on a new page.
    void statesAtCreation() {
        TestApp t;
        // The image is filled before the page exists. If construction read it, tab 0 would show
        // "xxxxxxx" rather than "x--x---".
        t.state().SettingCells = filled(0xFF);
        auto page = std::make_unique<frmBarcode>();
        // Equal to the factory table except for Check2_22 on tab 8, which is ticked on a new page
        // but clear after Default.
        const QList<std::pair<QString, QString>> created = {
            {"x--x---", "1111110"}, {"xx-", "111"},           {"x-x-x", "11111"}, {"-x", "10"},
            {"xx-x--x-", "11111111"}, {"x--x--", "111111"}, {"x", "1"},
        };
        for (int i = 0; i < Tabs.size(); ++i) {
            QCOMPARE(shown(page.get(), Tabs[i]), created[i].first);
            QCOMPARE(usable(page.get(), Tabs[i]), created[i].second);
            QCOMPARE(framesOutOfStep(page.get(), Tabs[i]), QStringList());
        }
    }

    // The CODE 4 box has no place in the image: no showing of the tab or the page resets it,
    // whatever the image holds, no Accept stores it, and only the user and Default change it.
    void theCode4BoxLivesOnlyInThePage() {
        const SettingsImage image = randomImage(11);
        BarcodePage p(image);
        p.showTab(10);
        QAbstractButton* box = control(p.page, QStringLiteral("Check2_25"));
        // A real click at x = 8, mid-height, on the box's left edge. The box starts ticked as on a
        // new page, so this clears it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(!box->isChecked());
        p.accept(10);
        // Check2_25 has no cell, so Accept leaves the image exactly as it was.
        QVERIFY(p.cells() == image);
        // The image is rewritten, then the tab and the page are left and shown again; none of
        // these may tick the box again.
        p.cells() = filled(0xFF);
        p.showTab(9);
        p.showTab(10);
        ActivatePage(p.page);
        QVERIFY(!box->isChecked());
        // Default ticks the box again and still leaves every cell untouched.
        p.pressDefault(10, MsgAnswer::Yes);
        QVERIFY(box->isChecked());
        QVERIFY(box->isEnabled());
        QVERIFY(p.cells() == filled(0xFF));
    }

    // Values of cell 29 that no option stands for keep the selection of the last showing.
    void msiFieldsWithoutAnOptionKeepTheSelection_data() {
        QTest::addColumn<int>("first");  // cell 29 at the first showing
        QTest::addColumn<int>("second"); // cell 29 at the next showing
        QTest::addColumn<QString>("shows");
        QTest::addColumn<int>("stored"); // cell 29 after Accept
        // At 0xB3, bits 4-5 are 0x30 and bits 6-7 are 0x80, and neither matches an option. Both
        // groups keep their new-page choices, MOD 10 and transmit, and Accept zeroes both fields:
        // 0x03.
        QTest::newRow("0x30 and 0x80 at the first showing") << 0xB3 << 0xB3 << "-x--x-" << 0x03;
        // 0x10 selects MOD 10-10 and transmit. 0x35 then matches no scheme, so MOD 10-10 stays,
        // and Accept writes 0x35 with bits 4-5 set to 0x10: 0x15.
        QTest::newRow("MOD 10-10, then 0x30") << 0x10 << 0x35 << "x---x-" << 0x15;
        QTest::newRow("MOD 11-10, then 0x30") << 0x2A << 0x3A << "--x-x-" << 0x2A;
        QTest::newRow("truncate 1st, then 0x80") << 0x40 << 0x80 << "-x---x" << 0x40;
        QTest::newRow("truncate both, then 0x80") << 0xC1 << 0x81 << "-x-x--" << 0xC1;
        // MOD 10 (0x00) is selected first. 0xF0 keeps it, because bits 4-5 are 0x30, and selects
        // truncate both, because bits 6-7 are 0xC0, so Accept stores 0xC0.
        QTest::newRow("0x30 after MOD 10") << 0x00 << 0xF0 << "-x-x--" << 0xC0;
    }
    void msiFieldsWithoutAnOptionKeepTheSelection() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, shows);
        QFETCH(int, stored);
        BarcodePage p(randomImage(9, {{29, first}}));
        p.showTab(8);
        // Showing tab 9 leaves tab 8, so the next showTab(8) is a new showing that reads the
        // changed cell.
        p.showTab(9);
        p.cells().set(29, second);
        p.showTab(8);
        // mid(2) drops Check2_21 and Check2_22 and keeps the six MSI options.
        QCOMPARE(shown(p.page, 8).mid(2), shows);
        p.accept(8);
        QCOMPARE(p.cells()[29], stored);
    }

    // Selections a user cannot make: a group with none selected stores its fallback value.
    void groupsWithNoSelectionStoreTheirFallback_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("group");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("stored");
        QTest::newRow("Code 11: Two") << 6 << QStringList{"Option1_0", "Option1_1"} << 6 << 0x01 << 0x00;
        QTest::newRow("MSI scheme: MOD 11-10") << 8 << QStringList{"Option2_0", "Option2_1", "Option2_2"} << 29 << 0x30
                                               << 0x20;
        QTest::newRow("MSI output: truncate both") << 8 << QStringList{"Option2_3", "Option2_4", "Option2_5"} << 29
                                                   << 0xC0 << 0xC0;
        QTest::newRow("Codabar: abcd/tn*e") << 9 << QStringList{"Option3_0", "Option3_1", "Option3_2", "Option3_3"}
                                            << 10 << 0x03 << 0x03;
    }
    void groupsWithNoSelectionStoreTheirFallback() {
        QFETCH(int, tab);
        QFETCH(QStringList, group);
        QFETCH(int, cell);
        QFETCH(int, mask);
        QFETCH(int, stored);
        // The group's cell starts at 0, so any bit Accept sets under the mask comes from the
        // fallback.
        const SettingsImage image = randomImage(10, {{cell, 0x00}});
        BarcodePage p(image);
        p.showTab(tab);
        for (const QString& name : group) {
            // While auto-exclusive, the checked radio of a group cannot be unchecked in Qt.
            // Turning that off lets the whole group end up clear.
            control(p.page, name)->setAutoExclusive(false);
            control(p.page, name)->setChecked(false);
        }
        p.accept(tab);
        QCOMPARE(p.cells()[cell] & mask, stored);
        // The other controls sharing the cell are clear at showing because it was 0, so Accept
        // must write their bits clear.
        QCOMPARE(p.cells()[cell] & ~mask, 0);
    }

    // A click on an "Enable" box switches its dependents (a frame with its options) and keeps
    // their states; a click on any other box changes nothing else.
    void clicksAndTheEnablingRules_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<SettingsImage>("image");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("enabledAfter");
        const SettingsImage ones = filled(0xFF);
        const SettingsImage zeros = filled(0);
        // Clearing Code 39 Enable disables its four dependents, while the Code 32 pair stays
        // usable: "1000011".
        QTest::newRow("Code 39 off") << 0 << ones << "Check1_0" << "1000011";
        QTest::newRow("Code 32 on") << 0 << zeros << "Check1_5" << "1000011";
        QTest::newRow("Code 32 off") << 0 << ones << "Check1_5" << "1111110";
        QTest::newRow("Code 39 full ASCII") << 0 << ones << "Check1_1" << "1111111";
        QTest::newRow("Code 128 off") << 5 << ones << "Check2_15" << "100";
        QTest::newRow("Code 128 on") << 5 << zeros << "Check2_15" << "111";
        QTest::newRow("Code 128 UCC/EAN") << 5 << ones << "Check2_13" << "111";
        // Clearing Code 11 Enable also disables Frame3, which framesOutOfStep checks.
        QTest::newRow("Code 11 off, with its frame") << 6 << ones << "Check2_16" << "10000";
        QTest::newRow("Code 11 on") << 6 << zeros << "Check2_16" << "11111";
        QTest::newRow("Code 11 check digit") << 6 << ones << "Check2_18" << "11111";
        QTest::newRow("Code 93 on") << 7 << zeros << "Check2_20" << "11";
        QTest::newRow("Code 93 check digit") << 7 << ones << "Check2_19" << "11";
        QTest::newRow("MSI off, with both frames") << 8 << ones << "Check2_21" << "10000000";
        QTest::newRow("MSI on") << 8 << zeros << "Check2_21" << "11111111";
        QTest::newRow("MSI verify") << 8 << ones << "Check2_22" << "11111111";
        QTest::newRow("Codabar off, with its frame") << 9 << ones << "Check2_23" << "100000";
        QTest::newRow("Codabar on") << 9 << zeros << "Check2_23" << "111111";
        QTest::newRow("Codabar start/end") << 9 << ones << "Check2_24" << "111111";
        QTest::newRow("CODE 4") << 10 << zeros << "Check2_25" << "1";
    }
    void clicksAndTheEnablingRules() {
        QFETCH(int, tab);
        QFETCH(SettingsImage, image);
        QFETCH(QString, clicked);
        QFETCH(QString, enabledAfter);
        BarcodePage p(image);
        p.showTab(tab);
        const QString before = shown(p.page, tab);
        QAbstractButton* box = control(p.page, clicked);
        // A real mouse click, so the page's own click handling runs, unlike change.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QCOMPARE(usable(p.page, tab), enabledAfter);
        QCOMPARE(framesOutOfStep(p.page, tab), QStringList());
        // Only the clicked box changed.
        QString expected = before;
        const QList<Control>& controls = tabInfo(tab).controls;
        for (int i = 0; i < controls.size(); ++i)
            if (clicked == QLatin1String(controls[i].name)) expected[i] = before[i] == 'x' ? '-' : 'x';
        QCOMPARE(shown(p.page, tab), expected);
        // Clicks never write the image; only Accept does.
        QVERIFY(p.cells() == image);
    }

    void captionsAndPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("parent"); // a frame, or the tab's page
        QTest::addColumn<QPoint>("place");   // twips
        QTest::addColumn<QSize>("size");     // twips; only the frames have a given size
        const struct {
            const char* name;
            const char* caption;
            const char* parent;
            int left, top;
            // Controls leave these at 0, so their QSize is null and the size check is skipped.
            int width = 0, height = 0;
        } rows[] = {
            {"Frame1", "Code 39", "tab 0", 570, 1860, 3615, 2565},
            {"Frame2", "Code 32", "tab 0", 4500, 1860, 2325, 2565},
            {"Check1_0", "Enable", "Frame1", 450, 420},
            {"Check1_1", "Full ASCII", "Frame1", 450, 817},
            {"Check1_2", "Transmit Start / End Character", "Frame1", 450, 1214},
            {"Check1_3", "Transmit Check Character", "Frame1", 450, 1611},
            {"Check1_4", "Verify Checksum", "Frame1", 450, 2010},
            {"Check1_5", "Enable", "Frame2", 420, 390},
            {"Check1_6", "Verify Strick", "Frame2", 420, 810},
            {"Check2_15", "Enable", "tab 5", 1350, 1980},
            {"Check2_14", "Checkdigit (not send checkdigit)", "tab 5", 1350, 2400},
            {"Check2_13", "UCC / EAN / 128", "tab 5", 1350, 2850},
            {"Check2_16", "Enable", "tab 6", 1290, 1950},
            {"Check2_17", "Transmit Check Character.", "tab 6", 1290, 3330},
            {"Check2_18", "Checkdigit", "tab 6", 1290, 3780},
            {"Frame3", "Number of Check Character", "tab 6", 1260, 2430, 4485, 675},
            {"Option1_0", "One", "Frame3", 690, 300},
            {"Option1_1", "Two", "Frame3", 2820, 300},
            {"Check2_20", "Enable", "tab 7", 1350, 1980},
            {"Check2_19", "Checkdigit", "tab 7", 1350, 2490},
            {"Check2_21", "Enable", "tab 8", 1350, 1950},
            {"Check2_22", "Verify Checkdigit.", "tab 8", 3960, 1950},
            {"Frame4", "Enable MOD", "tab 8", 510, 2520, 6555, 675},
            {"Option2_0", "MOD 10-10", "Frame4", 270, 270},
            {"Option2_1", "MOD 10", "Frame4", 2400, 270},
            {"Option2_2", "MOD 11-10", "Frame4", 4230, 300},
            {"Frame5", "Transmit/Truncate Checkdigit", "tab 8", 480, 3510, 6555, 1005},
            {"Option2_3", "Truncate 1st && 2nd checkdigit.", "Frame5", 300, 600},
            {"Option2_4", "Transmit checkdigit.", "Frame5", 4230, 270},
            {"Option2_5", "Truncate 1st checkdigit.", "Frame5", 300, 270},
            {"Check2_23", "Enable", "tab 9", 1350, 1950},
            {"Check2_24", "Transmit Start/End Character.", "tab 9", 1350, 2460},
            {"Frame6", "Start/End Transmit Type", "tab 9", 1290, 2940, 4995, 1635},
            {"Option3_0", "ABCD/ABCD", "Frame6", 600, 450},
            {"Option3_1", "abcd/abcd", "Frame6", 2970, 480},
            {"Option3_2", "ABCD/TN*E", "Frame6", 600, 930},
            {"Option3_3", "abcd/tn*e", "Frame6", 2970, 930},
            {"Check2_25", "Enable", "tab 10", 1350, 1950},
        };
        for (const auto& r : rows)
            QTest::newRow(r.name) << r.name << r.caption << r.parent << QPoint(r.left, r.top) << QSize(r.width, r.height);
    }
    void captionsAndPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, parent);
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        BarcodePage p;
        QWidget* w = p.page->findChild<QWidget*>(name);
        QVERIFY(w);
        if (auto* frame = qobject_cast<QGroupBox*>(w)) QCOMPARE(frame->title(), caption);
        else QCOMPARE(qobject_cast<QAbstractButton*>(w)->text(), caption);
        // "tab N" names the page N of SSTab1; any other name is a frame's object name.
        const QWidget* expectedParent = parent.startsWith(QLatin1String("tab "))
                                            ? p.page->SSTab1->page(parent.mid(4).toInt())
                                            : p.page->findChild<QWidget*>(parent);
        QCOMPARE(w->parentWidget(), expectedParent);
        // Places and sizes are given in twips and converted with tw.
        QCOMPARE(w->pos(), QPoint(tw(place.x()), tw(place.y())));
        if (!size.isNull()) QCOMPARE(w->size(), QSize(tw(size.width()), tw(size.height())));
        // A button narrower than its size hint would clip its caption.
        if (qobject_cast<QAbstractButton*>(w)) QVERIFY2(w->width() >= w->sizeHint().width(), "the caption is cut");
        // Inside its frame or tab, and not over a sibling.
        QVERIFY(w->parentWidget()->rect().contains(w->geometry()));
        // Push buttons among the siblings are left out of the overlap check.
        for (auto* sibling : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (sibling != w && !qobject_cast<QPushButton*>(sibling))
                QVERIFY2(!sibling->geometry().intersects(w->geometry()), qPrintable(sibling->objectName()));
    }

    // "&&" is how a caption shows one ampersand; the assistive tools read it so too.
    void theAmpersandShowsOnce() {
        BarcodePage p;
        // Option2[3] carries the "Truncate 1st && 2nd checkdigit." caption.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(p.page->Option2[3]);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Truncate 1st & 2nd checkdigit."));
    }

    void tabOrderFollowsTheLayout_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("0") << 0
                           << QStringList{"Check1_0", "Check1_1", "Check1_2", "Check1_3",
                                          "Check1_4", "Check1_5", "Check1_6"};
        QTest::newRow("5") << 5 << QStringList{"Check2_15", "Check2_14", "Check2_13"};
        QTest::newRow("6") << 6 << QStringList{"Check2_16", "Option1_0", "Option1_1", "Check2_17", "Check2_18"};
        QTest::newRow("7") << 7 << QStringList{"Check2_20", "Check2_19"};
        // Frame5's options follow its top row left to right, then the row below: Option2_5 at
        // (300, 270), Option2_4 at (4230, 270), then Option2_3 at (300, 600).
        QTest::newRow("8") << 8
                           << QStringList{"Check2_21", "Check2_22", "Option2_0", "Option2_1",
                                          "Option2_2", "Option2_5", "Option2_4", "Option2_3"};
        QTest::newRow("9") << 9
                           << QStringList{"Check2_23", "Check2_24", "Option3_0", "Option3_1", "Option3_2", "Option3_3"};
        QTest::newRow("10") << 10 << QStringList{"Check2_25"};
    }
    void tabOrderFollowsTheLayout() {
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        BarcodePage p;
        // Each tab's chain ends with its two command buttons.
        order << QStringLiteral("Command1_%1").arg(tab) << QStringLiteral("Command2_%1").arg(tab);
        // The next control that Tab can reach (frames cannot take the focus).
        const auto next = [](QWidget* w) {
            // Widgets without TabFocus, such as the frames, are skipped.
            do w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            return w;
        };
        // Each control in the list must hand Tab on to the next one.
        for (int i = 0; i + 1 < order.size(); ++i)
            QCOMPARE(next(p.page->findChild<QWidget*>(order[i]))->objectName(), order[i + 1]);
    }
};

// QTEST_MAIN runs every private slot, once per data row. The .moc include below supplies the
// meta-object code for the Q_OBJECT class in this file.
QTEST_MAIN(TestSymbologyTabs)
#include "tst_symbologytabs.moc"
