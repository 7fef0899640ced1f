#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace hvx {

class DialogService;
class HVXController;

// The bench window: a button or box for each member of the device control.
class frmMain : public QWidget {
    Q_OBJECT
public:
    frmMain(HVXController& control, DialogService& dialogs, QWidget* parent = nullptr);

    void Form_Load();
    void Command1_Click(); // OpenHVX
    void Command4_Click(); // CloseHVX
    void Command2_Click(); // Download Data
    void Command3_Click(); // Erase Data
    void Command5_Click(); // Sync Up With Host Time
    void Check1_Click();   // Opened
    void Check2_Click();   // Show RTC
    void Check3_Click();   // Show MachineID

    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* Label2;
    QLineEdit* Text1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QFrame* HVXController1;
    QTextEdit* RichTextBox1;
    QPushButton* Command1;
    QCheckBox* Check1;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command2;
    QPushButton* Command3;

private:
    void say(const QString& text);
    // Runs a member of the control; an error it raises is shown, never ends the bench.
    template <class F> void guarded(F&& f);

    HVXController& m_control;
    DialogService& m_dialogs;
};

} // namespace hvx
