#pragma once
#include "Form.h"

#include <array>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hvx {

class SerialPort;

// The login dialog: the COM port and the scanner's password. The program goes on only when the
// scanner acknowledged the password.
class frmPword : public Form {
    Q_OBJECT
public:
    // The dialog's own fields; they outlive its controls.
    struct Fields {
        bool LoginOK = false;
        std::int16_t FailCount = 0;
        bool AllowOneMore = false;
    };

    frmPword();
    ~frmPword() override;

    void Form_Load() override;
    void cmdOK_Click();
    void cmdCancel_Click();

    Fields& fields();

    QLabel* Label2;
    std::array<QLabel*, 1> lbEYP;
    QLineEdit* txtUserName;
    QLabel* Label1;
    QComboBox* Combo1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    std::unique_ptr<SerialPort> MSComm1;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override { cmdCancel_Click(); }

private:
    // The key filter of txtUserName: true when the key is dropped.
    bool txtUserName_KeyPress(QKeyEvent* e);
    void emptyPasswordBox();
    void loginMessage(int number);
};

} // namespace hvx
