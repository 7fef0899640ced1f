#pragma once
#include "Form.h"

#include <QByteArray>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hvx {

class SerialPort;

// Changes the scanner's password: the current one, the new one twice; the scanner's
// acknowledge makes the new one the password of every later frame.
class frmChangePwd : public Form {
    Q_OBJECT
public:
    explicit frmChangePwd(QWidget* parent = nullptr);
    ~frmChangePwd() override;

    void Form_Load() override;
    void Form_Activate() override;

    void cmdOK_Click();
    void cmdCancel_Click();
    void txtCurrentPwd_GotFocus();
    void txtNewPwd_GotFocus();

    QLabel* lblLabels[2];
    QLabel* Label1;
    QLineEdit* txtCurrentPwd;
    QLineEdit* txtNewPwd;
    QLineEdit* txtConfirmNewPwd;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    std::unique_ptr<SerialPort> ChgPwdComm;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refuse(int pauseMs);
    void emptyBoxes();
    QByteArray exchange(const QByteArray& frame);
    bool m_exchanging = false;
};

} // namespace hvx
