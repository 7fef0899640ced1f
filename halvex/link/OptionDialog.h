#pragma once
#include <functional>

class QDialog;
class QPushButton;
class QRadioButton;
class QWidget;

namespace hvx {

// The controls of a Disable/Enable dialog.
struct OptionDialogControls {
    QRadioButton* optDisable;
    QRadioButton* optEnable;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// Builds the Disable/Enable pair, an optional row that `makeMiddle` creates between them and
// the buttons, and OK (the default button) and Cancel, laid out and in that tab order.
OptionDialogControls buildOptionDialog(QDialog* dialog, const std::function<QWidget*()>& makeMiddle = {});

} // namespace hvx
