#pragma once
#include "Form.h"

class QPushButton;
class QRadioButton;

namespace hvx {

// Switches whether the report of an upload begins with the scanner's machine ID.
class frmEnaDisMID : public Form {
    Q_OBJECT
public:
    explicit frmEnaDisMID(QWidget* parent = nullptr);

    void Form_Activate() override;

    void cmdOK_Click();
    void cmdCancel_Click();

    QRadioButton* optDisable;
    QRadioButton* optEnable;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace hvx
