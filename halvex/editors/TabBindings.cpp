#include "TabBindings.h"

#include "SettingsImage.h"

#include <QAbstractButton>
#include <QWidget>

namespace hvx {

TabBindings& TabBindings::box(QAbstractButton* b, int cell, int mask, bool factory, Sense sense) {
    const bool plain = sense == Sense::Plain;
    Binding d;
    d.show = [=](const SettingsImage& cells) {
        const bool set = (cells[cell] & mask) == mask;
        b->setChecked(set == plain);
    };
    d.write = [=](SettingsImage& cells) {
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
    std::vector<FieldsOption> group;
    for (const auto& o : opts) group.push_back({o.option, {{cell, mask, o.value}}});
    return fieldOptions(std::move(group), factory, fallback);
}

TabBindings& TabBindings::fieldOptions(std::vector<FieldsOption> opts, QAbstractButton* factory,
                                       QAbstractButton* fallback) {
    auto holds = [](const SettingsImage& cells, const std::vector<FieldValue>& fields) {
        for (const auto& f : fields)
            if ((cells[f.cell] & f.mask) != (f.value & f.mask)) return false;
        return true;
    };
    // Every field any option writes: what an Accept with nothing to write clears.
    std::vector<FieldValue> cleared;
    for (const auto& o : opts)
        for (const auto& f : o.values) cleared.push_back({f.cell, f.mask, 0});

    Binding d;
    d.show = [=](const SettingsImage& cells) {
        for (const auto& o : opts)
            if (holds(cells, o.shownBy.empty() ? o.values : o.shownBy)) {
                o.option->setChecked(true);
                return;
            }
        // Values without an option: the group keeps the selection it had.
    };
    d.write = [=](SettingsImage& cells) {
        const std::vector<FieldValue>* values = &cleared;
        for (const auto& o : opts)
            if (o.option->isChecked()) {
                values = &o.values;
                break;
            }
        if (values == &cleared)
            for (const auto& o : opts)
                if (o.option == fallback) values = &o.values;
        for (const auto& f : *values) cells.setBits(f.cell, f.mask, f.value);
    };
    d.defaults = [=] { factory->setChecked(true); };
    d.fromFactory = true;
    m_bindings.push_back(std::move(d));
    return *this;
}

TabBindings& TabBindings::optionsWhenNone(int cell, int mask, std::vector<OptionValue> opts,
                                          QAbstractButton* factory, std::optional<int> whenNone) {
    options(cell, mask, opts, factory, nullptr);
    m_bindings.back().write = [=](SettingsImage& cells) {
        for (const auto& o : opts)
            if (o.option->isChecked()) {
                cells.setBits(cell, mask, o.value);
                return;
            }
        if (whenNone) cells.setBits(cell, mask, *whenNone);
    };
    return *this;
}

TabBindings& TabBindings::constant(int cell, int mask, int value) {
    Binding d;
    d.write = [=](SettingsImage& cells) { cells.setBits(cell, mask, value); };
    m_bindings.push_back(std::move(d));
    return *this;
}

TabBindings& TabBindings::custom(CustomSteps steps) {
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
    for (const auto& e : m_enablers) runRule(e);
}

void TabBindings::runRule(const Enabler& e) {
    const bool ticked = e.box->isChecked();
    for (const auto& w : e.dependents)
        if (w) w->setEnabled(ticked);
    if (e.after) e.after(ticked);
}

} // namespace hvx
