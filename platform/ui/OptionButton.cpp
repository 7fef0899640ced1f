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

OptionButton::OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) followSelection();
    });
}

void OptionButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Qt's arrow keys inside a group move the focus with the tab reasons.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        setChecked(true);
    else
        followSelection(); // Qt made the focused option the stop
}

void OptionButton::followSelection() {
    const QList<QAbstractButton*> group = groupOf(this);
    QAbstractButton* chosen = nullptr;
    for (auto* b : group)
        if (b->isChecked()) chosen = b;
    if (!chosen) return;
    for (auto* b : group) {
        const Qt::FocusPolicy p = b->focusPolicy();
        b->setFocusPolicy(b == chosen ? Qt::FocusPolicy(p | Qt::TabFocus) : Qt::FocusPolicy(p & ~Qt::TabFocus));
    }
}

} // namespace hvx
