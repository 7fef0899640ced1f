#include "OptionButton.h"

#include <QFocusEvent>

namespace hvx {

namespace {

QList<QAbstractButton*> groupOf(QAbstractButton* option) {
    QList<QAbstractButton*> group;
    if (QWidget* parent = option->parentWidget())
        for (auto* b : parent->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (b->isCheckable() && b->autoExclusive()) group << b;
    return group;
}

} // namespace

OptionButton::OptionButton(const QString& text, QWidget* parent, FocusRule rule)
    : QRadioButton(text, parent), m_rule(rule) {
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        followSelection();
        if (on) takeFocus();
    });
    // A press on the option already selected changes nothing but still brings the focus.
    connect(this, &QAbstractButton::clicked, this, &OptionButton::takeFocus);
}

void OptionButton::select() {
    m_selectingByCode = true;
    setChecked(true);
    m_selectingByCode = false;
}

bool OptionButton::selectsOn(Qt::FocusReason reason) const {
    if (m_rule == FocusRule::FollowsFocus) return true;
    // Qt's arrow keys inside a group move the focus with the tab reasons.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

void OptionButton::takeFocus() {
    if (m_rule == FocusRule::FollowsFocus && !m_selectingByCode && !hasFocus() && isVisible())
        setFocus(Qt::OtherFocusReason);
}

void OptionButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    if (selectsOn(event->reason())) setChecked(true);
    followSelection(); // Qt may have made the focused option the stop
    emit gotFocus();
}

void OptionButton::followSelection() {
    const QList<QAbstractButton*> group = groupOf(this);
    QAbstractButton* chosen = nullptr;
    for (auto* b : group)
        if (b->isChecked()) chosen = b;
    // A hidden or missing choice cannot be entered: the visible options stay reachable.
    const bool anyStop = !chosen || chosen->isHidden();
    for (auto* b : group) {
        const Qt::FocusPolicy p = b->focusPolicy();
        b->setFocusPolicy(anyStop || b == chosen ? Qt::FocusPolicy(p | Qt::TabFocus)
                                                 : Qt::FocusPolicy(p & ~Qt::TabFocus));
    }
}

} // namespace hvx
