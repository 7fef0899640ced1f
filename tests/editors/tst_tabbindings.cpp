/*
 * Tests TabBindings, which ties Qt check boxes, radio-button groups and custom steps to cells of a
 * SettingsImage. Each test declares bindings on a TabBindings and then drives them with four
 * calls. show copies cells to widgets. accept copies widgets to cells once its checks pass.
 * defaults puts factory states without writing. settle puts factory states and runs enabling
 * rules. Data rows feed hex cell values and expected results. Many tests first set a widget to the
 * opposite state, so a passing comparison proves the call changed it. Neighbouring cells hold
 * marker values to prove that only the bound bits are written.
 */
#include "SettingsImage.h"
#include "TabBindings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

using namespace hvx;

// Registers Sense with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(hvx::Sense)

namespace {

// The other cells keep whatever a fresh SettingsImage holds.
SettingsImage imageWith(int cell, int value) {
    SettingsImage img;
    img.set(cell, value);
    return img;
}

} // namespace

class TestTabBindings : public QObject {
    Q_OBJECT
private slots:
    void boxShowsAndStoresItsBits_data() {
        QTest::addColumn<Sense>("sense");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("cell");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("written");
        // Under Plain a box shows ticked only when every mask bit is set. Mask 0xC0 over 0x85 has
        // only 0x80, so it shows unticked, and storing a tick sets both bits: 0x85 | 0xC0 = 0xC5.
        // Inverted works the other way: 0x1F has bit 0x10 set, so it shows unticked, and a stored
        // tick clears the bit, giving 0x0F.
        QTest::newRow("plain, bit clear, then ticked") << Sense::Plain << 0x02 << 0xF0 << false << true << 0xF2;
        QTest::newRow("plain, bit set, then cleared") << Sense::Plain << 0x02 << 0x03 << true << false << 0x01;
        QTest::newRow("two bits, only one set") << Sense::Plain << 0xC0 << 0x85 << false << true << 0xC5;
        QTest::newRow("two bits, both set, cleared") << Sense::Plain << 0xC0 << 0xC5 << true << false << 0x05;
        QTest::newRow("inverted, bit set") << Sense::Inverted << 0x10 << 0x1F << false << true << 0x0F;
        QTest::newRow("inverted, bit clear") << Sense::Inverted << 0x10 << 0xEF << true << false << 0xFF;
    }
    void boxShowsAndStoresItsBits() {
        QFETCH(Sense, sense);
        QFETCH(int, mask);
        QFETCH(int, cell);
        QFETCH(bool, shown);
        QFETCH(bool, stored);
        QFETCH(int, written);
        QCheckBox box;
        // Starting opposite to the expected state makes the comparison after show prove that show
        // set the box.
        box.setChecked(!shown);
        TabBindings b;
        // Arguments: widget, cell, mask, factory state, sense.
        b.box(&box, 30, mask, false, sense);
        SettingsImage img = imageWith(30, cell);
        // Cell 29 is a neighbour marker, checked at the end to prove accept wrote cell 30 alone.
        img.set(29, 0x5A);
        b.show(img);
        QCOMPARE(box.isChecked(), shown);
        box.setChecked(stored);
        // No step here can refuse, so accept must report success.
        QVERIFY(b.accept(img));
        QCOMPARE(img[30], written);
        QCOMPARE(img[29], 0x5A); // no other cell
    }

    void wholeCellBox_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<bool>("shown");
        // cellBox ticks only when the cell equals 102 exactly; 255 contains every bit of 102 and
        // still shows unticked.
        QTest::newRow("its value") << 102 << true;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("another value") << 255 << false;
    }
    void wholeCellBox() {
        QFETCH(int, cell);
        QFETCH(bool, shown);
        QCheckBox box;
        box.setChecked(!shown);
        TabBindings b;
        b.cellBox(&box, 14, 102, false);
        SettingsImage img = imageWith(14, cell);
        b.show(img);
        QCOMPARE(box.isChecked(), shown);
        // Accepting what is shown writes the value or 0, never what else the cell held.
        b.accept(img);
        QCOMPARE(img[14], shown ? 102 : 0);
        // Flipping the box and accepting again writes the other of the two values.
        box.setChecked(!shown);
        b.accept(img);
        QCOMPARE(img[14], shown ? 0 : 102);
    }

    void optionsShowTheFieldOrKeepTheirSelection_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("selected");
        // The field is cell & 0x30. 0x1F gives 0x10 (first), 0x0F gives 0x00 (second) and 0xEF
        // gives 0x20 (third). 0x3F gives 0x30, which no option holds.
        QTest::newRow("value of the first") << 0x1F << 0;
        QTest::newRow("value of the second") << 0x0F << 1;
        QTest::newRow("value of the third") << 0xEF << 2;
        QTest::newRow("value of none keeps the selection") << 0x3F << 1;
    }
    void optionsShowTheFieldOrKeepTheirSelection() {
        QFETCH(int, cell);
        QFETCH(int, selected);
        QGroupBox frame;
        QRadioButton* o[3] = {new QRadioButton(&frame), new QRadioButton(&frame), new QRadioButton(&frame)};
        TabBindings b;
        // Arguments: cell, field mask, buttons with their field values, the option defaults
        // selects, then the fallback accept stores when none is checked.
        b.options(29, 0x30, {{o[0], 0x10}, {o[1], 0x00}, {o[2], 0x20}}, o[1], o[2]);
        // Pre-selecting the second option makes the unmatched row observable, since show leaves it
        // checked.
        o[1]->setChecked(true);
        SettingsImage img = imageWith(29, cell);
        b.show(img);
        for (int i = 0; i < 3; ++i) QCOMPARE(o[i]->isChecked(), i == selected);
    }

    void optionsStoreTheSelectedValueOrTheFallback_data() {
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<int>("written");
        // accept keeps the bits outside 0x30 (0xF3 & ~0x30 = 0xC3) and ORs in the option's value,
        // e.g. 0xC3 | 0x10 = 0xD3. With none checked, the fallback (the third option) gives 0xE3.
        QTest::newRow("first") << 0 << 0xD3;
        QTest::newRow("second") << 1 << 0xC3;
        QTest::newRow("third") << 2 << 0xE3;
        QTest::newRow("none: the fallback") << -1 << 0xE3;
    }
    void optionsStoreTheSelectedValueOrTheFallback() {
        QFETCH(int, selected);
        QFETCH(int, written);
        QGroupBox frame;
        QRadioButton* o[3] = {new QRadioButton(&frame), new QRadioButton(&frame), new QRadioButton(&frame)};
        // With auto-exclusivity off, each button's checked state is independent of the others'.
        for (auto* r : o) r->setAutoExclusive(false);
        TabBindings b;
        b.options(29, 0x30, {{o[0], 0x10}, {o[1], 0x00}, {o[2], 0x20}}, o[1], o[2]);
        if (selected >= 0) o[selected]->setChecked(true);
        SettingsImage img = imageWith(29, 0xF3);
        QVERIFY(b.accept(img));
        QCOMPARE(img[29], written);
    }

    void optionsWhenNoneSelected_data() {
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<int>("whenNone"); // -1: keep the field
        QTest::addColumn<int>("written");
        // Cell 0xD7 holds field 0x10, and clearing it gives 0xC7. A checked option wins over the
        // value for none, so the third gives 0xE7. With none checked, the given value is ORed in
        // (0x30 gives 0xF7, 0 gives 0xC7), and nullopt leaves 0xD7 unchanged.
        QTest::newRow("selected, over a value for none") << 2 << 0x30 << 0xE7;
        QTest::newRow("selected value 0, over keeping") << 1 << -1 << 0xC7;
        QTest::newRow("none: its value") << -1 << 0x30 << 0xF7;
        QTest::newRow("none: its value 0") << -1 << 0x00 << 0xC7;
        QTest::newRow("none: the field kept") << -1 << -1 << 0xD7;
    }
    void optionsWhenNoneSelected() {
        QFETCH(int, selected);
        QFETCH(int, whenNone);
        QFETCH(int, written);
        QGroupBox frame;
        QRadioButton* o[3] = {new QRadioButton(&frame), new QRadioButton(&frame), new QRadioButton(&frame)};
        TabBindings b;
        // optionsWhenNone takes no fallback button. Its last argument is the field value for no
        // selection, or nullopt to keep the field as it is.
        b.optionsWhenNone(29, 0x30, {{o[0], 0x10}, {o[1], 0x00}, {o[2], 0x20}}, o[1],
                          whenNone < 0 ? std::nullopt : std::optional<int>(whenNone));
        if (selected >= 0) o[selected]->setChecked(true);
        SettingsImage img = imageWith(29, 0xD7);
        QVERIFY(b.accept(img));
        QCOMPARE(img[29], written);
        // Show and Default are those of the plain options.
        b.show(imageWith(29, 0x10));
        // 0x10 matches the first option, and defaults then selects the second, the button named
        // right after the list.
        QVERIFY(o[0]->isChecked());
        b.defaults();
        QVERIFY(o[1]->isChecked());
    }

    // A group over two cells: the first option shows by its first field alone, so it wins
    // whatever the second cell holds.
    void fieldOptionsShowByPriority_data() {
        QTest::addColumn<int>("cell11");
        QTest::addColumn<int>("cell13");
        QTest::addColumn<int>("selected");
        // 0xFD clears cell 11's 0x02, so the first option's show field fails and cell 13's 0x08
        // matches the second. 0x00 with 0xF7 clears both bits, which matches the third.
        QTest::newRow("both set") << 0x02 << 0x08 << 0;
        QTest::newRow("only the first cell's bit") << 0xFF << 0xF7 << 0;
        QTest::newRow("only the second cell's bit") << 0xFD << 0x08 << 1;
        QTest::newRow("neither") << 0x00 << 0xF7 << 2;
    }
    void fieldOptionsShowByPriority() {
        QFETCH(int, cell11);
        QFETCH(int, cell13);
        QFETCH(int, selected);
        QGroupBox frame;
        QRadioButton* o[3] = {new QRadioButton(&frame), new QRadioButton(&frame), new QRadioButton(&frame)};
        // A FieldValue is cell, mask, value. Each option stores its first list; a second list,
        // when given, is what show matches instead.
        const FieldValue front{11, 0x02, 0x02}, noFront{11, 0x02, 0}, convert{13, 0x08, 0x08}, none{13, 0x08, 0};
        TabBindings b;
        // After the list come the option defaults selects, then the fallback for accept.
        b.fieldOptions({{o[0], {front, convert}, {front}}, {o[1], {noFront, convert}}, {o[2], {noFront, none}}}, o[2],
                       o[1]);
        // The option after the expected one is checked first, so show must move the selection.
        o[(selected + 1) % 3]->setChecked(true);
        SettingsImage img = imageWith(11, cell11);
        img.set(13, cell13);
        b.show(img);
        for (int i = 0; i < 3; ++i) QCOMPARE(o[i]->isChecked(), i == selected);
    }

    void fieldOptionsKeepTheirSelectionWhenNoneMatches() {
        QGroupBox frame;
        QRadioButton* o[2] = {new QRadioButton(&frame), new QRadioButton(&frame)};
        TabBindings b;
        // o[0] needs cell 4's field to be 0x01 and cell 5's 0x10 set; o[1] needs 0x02 and that bit
        // clear. An option matches only when all its fields do.
        b.fieldOptions({{o[0], {{4, 0x03, 0x01}, {5, 0x10, 0x10}}}, {o[1], {{4, 0x03, 0x02}, {5, 0x10, 0}}}}, o[0], o[0]);
        o[1]->setChecked(true);
        SettingsImage img = imageWith(4, 0x01); // first field of one option, second of the other
        b.show(img);
        // Neither option matches in full, so show leaves the earlier selection.
        QVERIFY(o[1]->isChecked());
        QVERIFY(!o[0]->isChecked());
    }

    void fieldOptionsStoreEveryField_data() {
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<bool>("withFallback");
        QTest::addColumn<int>("cell11");
        QTest::addColumn<int>("cell13");
        // Starting from 0xA5 and 0x52, the first option sets cell 11's 0x02 (0xA7) and cell 13's
        // 0x08 (0x5A). The third clears both, which here leaves both cells as they were.
        QTest::newRow("first") << 0 << true << 0xA7 << 0x5A;
        QTest::newRow("second") << 1 << true << 0xA5 << 0x5A;
        QTest::newRow("third") << 2 << true << 0xA5 << 0x52;
        QTest::newRow("none: the fallback") << -1 << true << 0xA5 << 0x5A;
        QTest::newRow("none and no fallback: every field cleared") << -1 << false << 0xA5 << 0x52;
    }
    void fieldOptionsStoreEveryField() {
        QFETCH(int, selected);
        QFETCH(bool, withFallback);
        QFETCH(int, cell11);
        QFETCH(int, cell13);
        QGroupBox frame;
        QRadioButton* o[3] = {new QRadioButton(&frame), new QRadioButton(&frame), new QRadioButton(&frame)};
        for (auto* r : o) r->setAutoExclusive(false);
        // A button outside the group, given as the fallback, leads accept to write every field
        // with its bits cleared when nothing is checked.
        QRadioButton stranger;
        const FieldValue front{11, 0x02, 0x02}, noFront{11, 0x02, 0}, convert{13, 0x08, 0x08}, none{13, 0x08, 0};
        TabBindings b;
        b.fieldOptions({{o[0], {front, convert}, {front}}, {o[1], {noFront, convert}}, {o[2], {noFront, none}}}, o[2],
                       withFallback ? o[1] : &stranger);
        if (selected >= 0) o[selected]->setChecked(true);
        SettingsImage img = imageWith(11, 0xA5);
        img.set(13, 0x52);
        // Cell 12, between the two bound cells, is a marker that must stay 0x3C.
        img.set(12, 0x3C);
        QVERIFY(b.accept(img));
        QCOMPARE(img[11], cell11);
        QCOMPARE(img[13], cell13);
        QCOMPARE(img[12], 0x3C);

        // defaults selects o[2], the first button named after the option list.
        b.defaults();
        QVERIFY(o[2]->isChecked());
    }

    // Constant bits are written by Accept only; declared first with the whole cell, they make
    // the boxes after them replace the cell.
    void constantBitsAreWrittenOnlyByAccept_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("cell");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("written");
        // With mask 0xFF and value 0 the constant wipes the cell, so the box alone decides it:
        // 0x80 or 0x00. With mask 0x0F and value 5, 0xF0 becomes 0xF5, and the unticked box then
        // clears 0x80, giving 0x75.
        QTest::newRow("whole-cell reset, box ticked") << 0xFF << 0x00 << 0xFF << true << 0x80;
        QTest::newRow("whole-cell reset, box unticked") << 0xFF << 0x00 << 0x7F << false << 0x00;
        QTest::newRow("low bits set to a value") << 0x0F << 0x05 << 0xF0 << false << 0x75;
    }
    void constantBitsAreWrittenOnlyByAccept() {
        QFETCH(int, mask);
        QFETCH(int, value);
        QFETCH(int, cell);
        QFETCH(bool, ticked);
        QFETCH(int, written);
        QCheckBox box;
        TabBindings b;
        // Binding calls return the TabBindings, so declarations chain. The constant comes first,
        // so the box's bit is written over the reset cell.
        b.constant(32, mask, value).box(&box, 32, 0x80, false);
        SettingsImage img = imageWith(32, cell);
        img.set(31, 0x33);
        b.show(img);
        b.defaults();
        // show and defaults have left the cell as it was.
        QCOMPARE(img[32], cell);
        box.setChecked(ticked);
        QVERIFY(b.accept(img));
        QCOMPARE(img[32], written);
        QCOMPARE(img[31], 0x33);
    }

    void aRefusedCheckWritesNothing() {
        QCheckBox first;
        QCheckBox second;
        first.setChecked(true);
        second.setChecked(true);
        int checksRun = 0;
        bool allow = false;
        TabBindings b;
        // The arguments are show, check, write and default, with the unused ones left empty. The
        // second check must not run once the first has refused.
        b.box(&first, 2, 0x01, false)
            .custom({{}, [&] { ++checksRun; return allow; }, {}, {}})
            .custom({{}, [&] { ++checksRun; return true; }, {}, {}})
            .box(&second, 3, 0x01, false);
        SettingsImage img;
        const SettingsImage before = img;
        // Every check runs before any write, so the refusal leaves the image equal to its copy,
        // even though the first box was declared before the checks.
        QVERIFY(!b.accept(img));
        QVERIFY(img == before);
        QCOMPARE(checksRun, 1); // the first refusal ends the checks

        allow = true;
        // With both checks passing, each box writes its bit.
        QVERIFY(b.accept(img));
        QCOMPARE(img[2], 0x01);
        QCOMPARE(img[3], 0x01);
    }

    void stepsRunInDeclarationOrder() {
        QCheckBox box;
        QStringList trace;
        TabBindings b;
        // Members in order: show, check (empty here), write, and the defaults action.
        b.custom({[&](const SettingsImage&) { trace << "show 1"; }, {}, [&](SettingsImage& c) {
                      trace << QStringLiteral("write 1 sees %1").arg(c[5]);
                  }, [&] { trace << "default 1"; }});
        b.box(&box, 5, 0x04, true);
        b.custom({[&](const SettingsImage&) { trace << QStringLiteral("show 2 sees %1").arg(box.isChecked()); }, {},
                  [&](SettingsImage& c) { trace << QStringLiteral("write 2 sees %1").arg(c[5]); },
                  [&] { trace << QStringLiteral("default 2 sees %1").arg(box.isChecked()); }});
        SettingsImage img = imageWith(5, 0x04);
        // show runs steps in declaration order, so step 2 sees the box already ticked from cell
        // 5's 0x04.
        b.show(img);
        box.setChecked(false);
        // Write 1 runs before the box writes and still sees 4; write 2 sees the cleared bit, 0.
        b.accept(img);
        // Defaults follow the same order, so step 2 sees the box's factory tick.
        b.defaults();
        QCOMPARE(trace, QStringList({"show 1", "show 2 sees 1", "write 1 sees 4", "write 2 sees 0", "default 1",
                                     "default 2 sees 1"}));
    }

    void defaultsPutFactoryStatesAndWriteNoCell() {
        QCheckBox plain, inverted, whole, unstored;
        QGroupBox frame;
        QRadioButton* o[2] = {new QRadioButton(&frame), new QRadioButton(&frame)};
        // o[0] is pre-checked, so defaults must move the selection to o[1].
        o[0]->setChecked(true);
        unstored.setChecked(false);
        TabBindings b;
        // unstoredBox has a factory state and no cell.
        b.box(&plain, 2, 0x01, true)
            .box(&inverted, 30, 0x08, true, Sense::Inverted)
            .cellBox(&whole, 14, 102, true)
            .unstoredBox(&unstored, true)
            .options(6, 0x01, {{o[0], 0x01}, {o[1], 0x00}}, o[1], o[1]);
        SettingsImage img;
        // defaults takes no image, so it has no cell to write.
        b.defaults();
        QVERIFY(plain.isChecked());
        QVERIFY(inverted.isChecked());
        QVERIFY(whole.isChecked());
        QVERIFY(unstored.isChecked());
        QVERIFY(o[1]->isChecked());
        // Those states are what an accept then stores: the inverted box's bit cleared, the
        // options' field 0.
        SettingsImage stored = imageWith(30, 0xFF);
        stored.set(6, 0xFF);
        // The ticked inverted box clears 0x08 in 0xFF, giving 0xF7. The options store o[1]'s value
        // 0 in field 0x01, giving 0xFE.
        QVERIFY(b.accept(stored));
        QCOMPARE(stored[2], 0x01);
        QCOMPARE(stored[30], 0xF7);
        QCOMPARE(stored[14], 102);
        QCOMPARE(stored[6], 0xFE);

        // The box that no cell keeps is left alone by show and accept.
        unstored.setChecked(false);
        // show updates the bound widgets from this image but leaves the unstored box unchecked.
        b.show(imageWith(2, 0xFF));
        QVERIFY(!unstored.isChecked());
        b.accept(img);
        QVERIFY(!unstored.isChecked());
        QCOMPARE(img[2], 0x01);
    }

    void enableBoxSwitchesItsDependentsOnlyWhenItChanges() {
        QCheckBox enable, a, b2;
        QGroupBox frame;
        auto* inFrame = new QCheckBox(&frame);
        QList<bool> after;
        enable.setChecked(true);
        TabBindings b;
        b.box(&enable, 3, 0x02, true).box(&a, 30, 0x10, true);
        // enabler takes the controlling box, the widgets it enables and a callback run with the
        // new state.
        b.enabler(&enable, {&a, &frame}, [&](bool on) { after << on; });
        // settle puts factory states and runs the rule once even though the box did not change.
        b.settle();
        // A fresh tab: factory states, and the rule has run although "Enable" did not change.
        QVERIFY(enable.isChecked());
        QCOMPARE(after, QList<bool>({true}));
        QVERIFY(a.isEnabled());

        // A show that changes the box triggers the rule.
        b.show(imageWith(3, 0x00)); // unticks "Enable"
        QCOMPARE(after, QList<bool>({true, false}));
        QVERIFY(!a.isEnabled());
        QVERIFY(!frame.isEnabled());
        QVERIFY(!inFrame->isEnabled()); // a disabled frame disables what it holds
        QVERIFY(enable.isEnabled());
        QVERIFY(b2.isEnabled()); // not a dependent

        // An unchanged state runs neither the rule nor the callback.
        b.show(imageWith(3, 0x00)); // same state: nothing runs
        QCOMPARE(after.size(), 2);

        // The rule follows any change of the box, not only one made by show.
        enable.setChecked(true); // as a click
        QCOMPARE(after, QList<bool>({true, false, true}));
        QVERIFY(a.isEnabled());
        QVERIFY(inFrame->isEnabled());
    }

    void disabledControlsAreStoredAllTheSame() {
        QCheckBox enable, a;
        TabBindings b;
        // The controlling box defaults to unticked, and a defaults to ticked.
        b.box(&enable, 2, 0x02, false).box(&a, 7, 0x02, true);
        b.enabler(&enable, {&a});
        // settle disables a because the controller is unticked, yet a keeps its factory tick.
        b.settle();
        QVERIFY(!a.isEnabled());
        QVERIFY(a.isChecked());
        SettingsImage img = imageWith(2, 0xFF);
        // The disabled box still writes its bit, while the controller's bit is cleared: 0xFF
        // becomes 0xFD.
        QVERIFY(b.accept(img));
        QCOMPARE(img[2], 0xFD);
        QCOMPARE(img[7], 0x02);
    }
};

QTEST_MAIN(TestTabBindings)
#include "tst_tabbindings.moc"
