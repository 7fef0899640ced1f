#pragma once
#include <QRadioButton>

namespace hvx {

// An option button with the focus rules the setting pages rely on: the user moving the focus
// to it with the keyboard (Tab, Shift+Tab, the arrow keys inside its group) selects it, as a
// click would; and Tab enters its group at the selected option. Qt itself only moves the focus,
// and enters a group where the focus last was, which would select an option the page does not
// show as chosen. Focus given by the program or coming back with its window selects nothing.
// Its group is the checkable, auto-exclusive buttons that share its parent (not a QButtonGroup).
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& text, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    // Makes the group's selected option its only stop for Tab.
    void followSelection();
};

} // namespace hvx
