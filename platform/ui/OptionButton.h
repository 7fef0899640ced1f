#pragma once
#include <QRadioButton>

namespace hvx {

// An option button with the focus rules the setting pages rely on: the user moving the focus
// to it (a click, Tab, Shift+Tab, the arrow keys inside its group) selects it, as a click would;
// and Tab enters its group at the selected option (at any option while the selected one is
// hidden or none is). Qt itself only moves the focus, and enters a group where the focus last
// was, which would select an option the page does not show as chosen.
// Its group is the checkable, auto-exclusive buttons that share its parent (not a QButtonGroup).
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    enum class FocusRule {
        // Focus given by the program, or coming back with its window, selects nothing: the page
        // reads its selection, and its activation shows the image whatever the focus holds.
        UserSelects,
        // The focus and the selection never part, for a page that reads the option with the
        // focus: any focus selects, and a selection that leaves the focus elsewhere (an assistive
        // tool's press or toggle) brings the focus along. Code selects through select().
        FollowsFocus,
    };

    explicit OptionButton(const QString& text, QWidget* parent = nullptr,
                          FocusRule rule = FocusRule::UserSelects);

    // Selects the button as code does: the focus stays where it is.
    void select();

signals:
    // The button received the focus; under FollowsFocus it is selected by then.
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool selectsOn(Qt::FocusReason reason) const;
    void takeFocus();
    // Makes the group's selected option its only stop for Tab.
    void followSelection();

    FocusRule m_rule;
    bool m_selectingByCode = false;
};

} // namespace hvx
