#pragma once
#include <QRadioButton>

namespace hvx {

// An option button that is selected whenever it receives the focus (by a click, the Tab or
// arrow keys, or code), as the pages that follow the focus expect, and that takes the focus
// when the user selects it without giving it the focus (an assistive tool's toggle or press),
// so that the selection and the focus never part.
class FocusOption : public QRadioButton {
    Q_OBJECT
public:
    FocusOption(const QString& text, QWidget* parent);

    // Selects the button as code does: the focus stays where it is.
    void select();

signals:
    // The button received the focus; it is selected by then.
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void takeFocus();

    bool m_selectingByCode = false;
};

} // namespace hvx
