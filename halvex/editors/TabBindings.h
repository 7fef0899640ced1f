#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace hvx {

class SettingsImage;

// How a check box reads its bits: plain boxes are ticked when the bits are set, inverted boxes
// when they are clear.
enum class Sense { Plain, Inverted };

// One option of a group that encodes a value in a masked field of a cell.
struct OptionValue {
    QAbstractButton* option;
    int value; // already positioned under the group's mask
};

// A value in the bits of `mask` in `cell` (already positioned under the mask).
struct FieldValue {
    int cell;
    int mask;
    int value;
};

// One option of a group that encodes its values in fields of one or more cells.
struct FieldsOption {
    QAbstractButton* option;
    std::vector<FieldValue> values; // what Accept writes when the option is selected
    // What show looks for to select the option; empty: all of `values`. Naming fewer fields
    // lets an option win whatever the others hold.
    std::vector<FieldValue> shownBy = {};
};

// Steps written by hand for what does not fit the declarations. Any of them may be empty.
struct CustomSteps {
    std::function<void(const SettingsImage&)> show;
    // Runs before anything is written; false refuses the Accept (after its own message).
    std::function<bool()> check;
    std::function<void(SettingsImage&)> write;
    std::function<void()> defaults;
};

// What one tab of a setting page maps onto the settings image, declared once: from these
// declarations the tab's show, accept and default steps run in declaration order, and its
// "Enable" boxes switch their dependents.
//
// Check boxes and options are set through setChecked, so a change runs the same handling as a
// click and setting the state a control already has runs nothing; the enabling rules hang on
// the boxes' toggled signal.
class TabBindings {
public:
    TabBindings() = default;
    TabBindings(const TabBindings&) = delete;
    TabBindings& operator=(const TabBindings&) = delete;

    // A box on the bits of `mask` in `cell`: plain, ticked exactly when all of them are set;
    // Accept sets or clears all of them; the other bits keep their values.
    TabBindings& box(QAbstractButton* box, int cell, int mask, bool factory, Sense sense = Sense::Plain);
    // A box that stands for a whole cell: ticked exactly when the cell holds `onValue`; Accept
    // writes `onValue` when ticked and 0 when not.
    TabBindings& cellBox(QAbstractButton* box, int cell, int onValue, bool factory);
    // A box that no cell keeps: only Default sets it.
    TabBindings& unstoredBox(QAbstractButton* box, bool factory);
    // Options encoding their values in `mask` of `cell`. Show selects the option whose value the
    // field holds and keeps the selection when none has it; Accept writes the selected option's
    // value, or `fallback`'s when none is selected.
    TabBindings& options(int cell, int mask, std::vector<OptionValue> options, QAbstractButton* factory,
                         QAbstractButton* fallback);
    // The same options, except that with none selected Accept writes `whenNone` (positioned
    // under the mask), or leaves the field as it is when `whenNone` is empty.
    TabBindings& optionsWhenNone(int cell, int mask, std::vector<OptionValue> options, QAbstractButton* factory,
                                 std::optional<int> whenNone);
    // Options encoding their values in fields of one or more cells. Show selects the first
    // option, in the order given, whose fields hold its values, and keeps the selection when
    // none does; Accept writes the selected option's values, or `fallback`'s when none is
    // selected (with neither, every field of the group becomes 0).
    TabBindings& fieldOptions(std::vector<FieldsOption> options, QAbstractButton* factory,
                              QAbstractButton* fallback);
    // Bits that no control shows: Accept writes `value` into the bits of `mask` in `cell`.
    TabBindings& constant(int cell, int mask, int value);
    // Hand-written steps at this place of the order.
    TabBindings& custom(CustomSteps steps);

    // An "Enable" box: whenever its state changes, each dependent is enabled exactly when the
    // box is ticked, in the order given, and `after` runs last with the box's state. The box
    // itself is never disabled.
    TabBindings& enabler(QAbstractButton* box, std::vector<QWidget*> dependents,
                         std::function<void(bool ticked)> after = {});

    // The tab's steps.
    void show(const SettingsImage& cells);
    // Runs every check first: a refusal writes nothing. True when the Accept may go on.
    bool accept(SettingsImage& cells);
    void defaults();

    // Puts the declared factory states into the boxes and options and runs every enabling
    // rule once, whether or not a state changed: the state of a freshly created tab.
    void settle();

private:
    struct Binding {
        std::function<void(const SettingsImage&)> show;
        std::function<bool()> check;
        std::function<void(SettingsImage&)> write;
        std::function<void()> defaults;
        bool fromFactory = false; // defaults is a factory state that settle() puts in too
    };
    struct Enabler {
        QAbstractButton* box;
        std::vector<QPointer<QWidget>> dependents;
        std::function<void(bool)> after;
    };
    void runRule(const Enabler& e);

    std::vector<Binding> m_bindings;
    std::vector<Enabler> m_enablers;
    QObject m_connections; // drops the rules' connections with the bindings
};

} // namespace hvx
