/*
 * Builds the background page and docks it beside the menu panel as it loads.
 */
#include "frmBase.h"

#include "Docking.h"

namespace hvx {

frmBase::frmBase(QWidget* parent) : Form(QStringLiteral("frmBase"), parent, true) {
    setWindowTitle(QStringLiteral("Form1"));
}

void frmBase::Form_Load() { PlaceBesideMenu(this); }

} // namespace hvx
