#include "frmEnaDisMID.h"

#include "Application.h"
#include "Twips.h"
#include "UserStore.h"
#include "frmDownLoad.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace hvx {

frmEnaDisMID::frmEnaDisMID(QWidget* parent) : Form(QStringLiteral("frmEnaDisMID"), parent) {
    setWindowTitle(QStringLiteral("     HVX Utility: Enable/Disable Download Data With Machine ID"));
    setModal(true);
    // Wide enough for the whole caption.
    setMinimumWidth(tw(6900));

    optDisable = new QRadioButton(QStringLiteral("Disable"), this);
    optEnable = new QRadioButton(QStringLiteral("Enable"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    optDisable->setObjectName(QStringLiteral("optDisable"));
    optEnable->setObjectName(QStringLiteral("optEnable"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* options = new QHBoxLayout;
    options->addWidget(optDisable);
    options->addWidget(optEnable);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(buttons);

    optDisable->setChecked(true);
    cmdOK->setDefault(true);
    setTabOrder(optDisable, optEnable);
    setTabOrder(optEnable, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmEnaDisMID::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!event->spontaneous()) Form_Activate();
}

void frmEnaDisMID::Form_Activate() {
    if (app().state.MachineIdEnabled)
        optEnable->setChecked(true);
    else
        optDisable->setChecked(true);
}

void frmEnaDisMID::cmdOK_Click() {
    const bool on = optEnable->isChecked();
    app().state.MachineIdEnabled = on;
    app().store().set(PersistedOptionsApp, PersistedOptionsSection, MidOptionKey,
                      on ? QStringLiteral("True") : QStringLiteral("False"));
    unloadForm();
}

void frmEnaDisMID::cmdCancel_Click() { unloadForm(); }

} // namespace hvx
