/*
 * Dialog that switches whether upload reports carry the machine ID. Each non-spontaneous show sets
 * the radio buttons from the shared state. OK writes the choice to that state and to the per-user
 * store as "True" or "False". Either button closes it.
 */
#include "frmEnaDisMID.h"

#include "Application.h"
#include "OptionDialog.h"
#include "Twips.h"
#include "UserStore.h"
#include "frmDownLoad.h"

#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace hvx {

frmEnaDisMID::frmEnaDisMID(QWidget* parent) : Form(QStringLiteral("frmEnaDisMID"), parent) {
    setWindowTitle(QStringLiteral("     HVX Utility: Enable/Disable Download Data With Machine ID"));
    setModal(true);
    // Wide enough for the whole caption.
    setMinimumWidth(tw(6900));

    const OptionDialogControls c = buildOptionDialog(this);
    optDisable = c.optDisable;
    optEnable = c.optEnable;
    cmdOK = c.cmdOK;
    cmdCancel = c.cmdCancel;
    optDisable->setChecked(true);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmEnaDisMID::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // Spontaneous shows, such as the window system restoring it, are skipped, so only the
    // program's own showing resets the buttons from state.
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
    // Persisted so that ReadPersistedOption reloads it when the Upload page next loads.
    app().store().set(PersistedOptionsApp, PersistedOptionsSection, MidOptionKey,
                      on ? QStringLiteral("True") : QStringLiteral("False"));
    unloadForm();
}

void frmEnaDisMID::cmdCancel_Click() { unloadForm(); }

} // namespace hvx
