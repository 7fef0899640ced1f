#pragma once
#include "Form.h"

#include <QByteArray>
#include <memory>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace hvx {

class SerialPort;

// Switches the report's clock stamps; switching them on can also set the scanner's clock from
// the PC's and read it back.
class frmEnaDisRTC : public Form {
    Q_OBJECT
public:
    explicit frmEnaDisRTC(QWidget* parent = nullptr);
    ~frmEnaDisRTC() override;

    void Form_Activate() override;

    void cmdOK_Click();
    void cmdCancel_Click();

    QRadioButton* optDisable;
    QRadioButton* optEnable;
    QCheckBox* chkSyncUpHostTime;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    std::unique_ptr<SerialPort> MSComm1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class PassEnd { Confirmed, EnableEnd, NoAnswer, ReadBackTimeout };
    PassEnd syncPass(const QByteArray& clockBytes);
    void enableEnd();
    void closingSteps();
    void stampsOn();
    bool m_syncing = false;
};

} // namespace hvx
