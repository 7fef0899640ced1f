/*
 * Each declaring method packs a control's steps into a Binding of show, check, write and default
 * functions and appends it, so show, accept and defaults later walk m_bindings in declaration
 * order. Enablers live apart in m_enablers and run on their box's toggled signal and once from
 * settle. settle only covers the bindings declared before it runs.
 */
#include "TabBindings.h"

#include "SettingsImage.h"

#include <QAbstractButton>
#include <QWidget>

namespace hvx {

TabBindings& TabBindings::box(QAbstractButton* b, int cell, int mask, bool factory, Sense sense) {
    const bool plain = sense == Sense::Plain;
    Binding d;
    d.show = [=](const SettingsImage& cells) {
        // All bits of the mask must be set: with mask 0xC0, a cell holding 0x40 counts as not set,
        // so a plain box is unticked and an inverted one ticked.
        const bool set = (cells[cell] & mask) == mask;
        b->setChecked(set == plain);
    };
    d.write = [=](SettingsImage& cells) {
        // A ticked plain box sets the bits and a ticked inverted box clears them: an inverted box
        // on 0x10 that is ticked writes 0 into that bit.
        const bool set = b->isChecked() == plain;
        cells.setBits(cell, mask, set ? mask : 0);
    };
    d.defaults = [=] { b->setChecked(factory); };
    d.fromFactory = true;
    m_bindings.push_back(std::move(d));
    return *this;
}

TabBindings& TabBindings::cellBox(QAbstractButton* b, int cell, int onValue, bool factory) {
    Binding d;
    d.show = [=](const SettingsImage& cells) { b->setChecked(cells[cell] == onValue); };
    d.write = [=](SettingsImage& cells) { cells.set(cell, b->isChecked() ? onValue : 0); };
    d.defaults = [=] { b->setChecked(factory); };
    d.fromFactory = true;
    m_bindings.push_back(std::move(d));
    return *this;
}

TabBindings& TabBindings::unstoredBox(QAbstractButton* b, bool factory) {
    Binding d;
    d.defaults = [=] { b->setChecked(factory); };
    d.fromFactory = true;
    m_bindings.push_back(std::move(d));
    return *this;
}

TabBindings& TabBindings::options(int cell, int mask, std::vector<OptionValue> opts, QAbstractButton* factory,
                                  QAbstractButton* fallback) {
    Binding d;
    d.show = [=](const SettingsImage& cells) {
        // Example: a cell holding 0x5A under mask 0x30 gives 0x10, and the first option whose
        // value masks to 0x10 is selected.
        const int value = cells[cell] & mask;
        for (const auto& o : opts)
            if ((o.value & mask) == value) {
                o.option->setChecked(true);
                return;
            }
        // A value without an option: the group keeps the selection it had.
    };
    d.write = [=](SettingsImage& cells) {
        int value = 0;
        bool found = false;
        for (const auto& o : opts)
            if (o.option->isChecked()) {
                value = o.value;
                found = true;
                break;
            }
        // With nothing selected and no fallback, the field keeps its bits. With a fallback, its
        // value is looked up among the options and stays 0 if the fallback is not one of them.
        if (!found && !fallback) return;
        if (!found)
            for (const auto& o : opts)
                if (o.option == fallback) value = o.value;
        cells.setBits(cell, mask, value);
    };
    d.defaults = [=] { factory->setChecked(true); };
    d.fromFactory = true;
    m_bindings.push_back(std::move(d));
    return *this;
}

TabBindings& TabBindings::custom(CustomSteps steps) {
    // Custom steps leave fromFactory false, so settle never runs their defaults; only defaults()
    // does.
    Binding d;
    d.show = std::move(steps.show);
    d.check = std::move(steps.check);
    d.write = std::move(steps.write);
    d.defaults = std::move(steps.defaults);
    m_bindings.push_back(std::move(d));
    return *this;
}

TabBindings& TabBindings::enabler(QAbstractButton* b, std::vector<QWidget*> dependents,
                                  std::function<void(bool)> after) {
    Enabler e{b, {}, std::move(after)};
    for (auto* w : dependents) e.dependents.emplace_back(w);
    m_enablers.push_back(std::move(e));
    const std::size_t index = m_enablers.size() - 1;
    // The rule is found by index because later enablers may reallocate the vector. Using
    // m_connections as the context drops the connection when these bindings go away.
    QObject::connect(b, &QAbstractButton::toggled, &m_connections, [this, index] { runRule(m_enablers[index]); });
    return *this;
}

void TabBindings::show(const SettingsImage& cells) {
    for (const auto& d : m_bindings)
        if (d.show) d.show(cells);
}

bool TabBindings::accept(SettingsImage& cells) {
    for (const auto& d : m_bindings)
        if (d.check && !d.check()) return false;
    for (const auto& d : m_bindings)
        if (d.write) d.write(cells);
    return true;
}

void TabBindings::defaults() {
    for (const auto& d : m_bindings)
        if (d.defaults) d.defaults();
}

void TabBindings::settle() {
    for (const auto& d : m_bindings)
        if (d.fromFactory) d.defaults();
    // Rules run here unconditionally because setChecked with an unchanged state emits no toggled
    // signal, so the dependents would otherwise keep their initial enabled state.
    for (const auto& e : m_enablers) runRule(e);
}

void TabBindings::runRule(const Enabler& e) {
    const bool ticked = e.box->isChecked();
    // Dependents already destroyed read as null through their QPointer and are skipped.
    for (const auto& w : e.dependents)
        if (w) w->setEnabled(ticked);
    if (e.after) e.after(ticked);
}

} // namespace hvx
