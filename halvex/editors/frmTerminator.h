#pragma once
#include "Form.h"
#include "TabBindings.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace hvx {

// The terminator page: the keyboard terminator (cell 50) on one tab, the RS-232 terminator
// (cell 39) on the other. Only the tab that Rs232Mode names can be shown. Every button writes
// both cells from the options.
class frmTerminator : public Form {
    Q_OBJECT
public:
    static constexpr int KeyboardCell = 50;
    static constexpr int Rs232Cell = 39;
    static constexpr int KeyboardTab = 0;
    static constexpr int Rs232Tab = 1;

    explicit frmTerminator(QWidget* parent = nullptr);

    void Form_Load() override;
    void Form_Activate() override;
    // The tab the user or the program turned to is turned back to the one Rs232Mode names.
    void SSTab1_Click(int PreviousTab);
    // The commit of both cells. Qt never raises it on its own: only the buttons run it.
    void Form_LostFocus();
    void Command1_Click(); // "Accept"
    void Command2_Click(); // keyboard "Default"
    void Command3_Click(); // RS-232 "Default"

    QLabel* Label1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 7> Option1{};
    std::array<QRadioButton*, 11> Option2{};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

private:
    int shownTab() const;
    bool askDefault(const QString& side);

    TabBindings m_keyboard;
    TabBindings m_rs232;
    int m_lastTab = KeyboardTab;
};

} // namespace hvx
