/*
 * Keeps selection and focus together: a toggle on or a click pulls the focus in, and gained focus
 * selects the button. select() sets a flag so a selection made by code leaves the focus alone.
 */
#include "FocusOption.h"

namespace hvx {

FocusOption::FocusOption(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) takeFocus();
    });
    connect(this, &QAbstractButton::clicked, this, &FocusOption::takeFocus);
}

void FocusOption::select() {
    m_selectingByCode = true;
    setChecked(true);
    m_selectingByCode = false;
}

void FocusOption::takeFocus() {
    if (!m_selectingByCode && !hasFocus() && isVisible()) setFocus(Qt::OtherFocusReason);
}

void FocusOption::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    setChecked(true);
    emit gotFocus();
}

} // namespace hvx
