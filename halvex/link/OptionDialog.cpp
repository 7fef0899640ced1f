/*
 * Builds the widgets of a Disable/Enable dialog, all parented to the dialog, and returns them for
 * the caller to wire up.
 */
#include "OptionDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hvx {

OptionDialogControls buildOptionDialog(QDialog* dialog, const std::function<QWidget*()>& makeMiddle) {
    OptionDialogControls c{};
    c.optDisable = new QRadioButton(QStringLiteral("Disable"), dialog);
    c.optEnable = new QRadioButton(QStringLiteral("Enable"), dialog);
    // The middle widget is made after the radio buttons and before OK and Cancel; a null result,
    // or no factory at all, leaves that row out.
    QWidget* middle = makeMiddle ? makeMiddle() : nullptr;
    c.cmdOK = new QPushButton(QStringLiteral("OK"), dialog);
    c.cmdCancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    c.optDisable->setObjectName(QStringLiteral("optDisable"));
    c.optEnable->setObjectName(QStringLiteral("optEnable"));
    c.cmdOK->setObjectName(QStringLiteral("cmdOK"));
    c.cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* options = new QHBoxLayout;
    options->addWidget(c.optDisable);
    options->addWidget(c.optEnable);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(c.cmdOK);
    buttons->addWidget(c.cmdCancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(options);
    if (middle) layout->addWidget(middle);
    layout->addLayout(buttons);

    // OK is the default button, so Enter in the dialog presses it.
    c.cmdOK->setDefault(true);
    QWidget::setTabOrder(c.optDisable, c.optEnable);
    QWidget* beforeOk = c.optEnable;
    // The tab chain runs through the middle widget only when there is one; otherwise Enable leads
    // straight to OK.
    if (middle) {
        QWidget::setTabOrder(c.optEnable, middle);
        beforeOk = middle;
    }
    QWidget::setTabOrder(beforeOk, c.cmdOK);
    QWidget::setTabOrder(c.cmdOK, c.cmdCancel);
    return c;
}

} // namespace hvx
