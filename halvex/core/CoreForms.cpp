/*
 * Registers the factories of the three core windows; the menu panel and background page are
 * parented to pageArea(), so creating either loads the main window first.
 */
#include "CoreForms.h"

#include "Application.h"
#include "Docking.h"
#include "MDIfrmMain.h"
#include "frmBase.h"
#include "frmMenu.h"

namespace hvx {

void registerCoreForms(Forms& forms) {
    forms.registerForm(QStringLiteral("MDIfrmMain"), [] { return new MDIfrmMain; });
    forms.registerForm(QStringLiteral("frmMenu"), [] { return new frmMenu(pageArea()); });
    forms.registerForm(QStringLiteral("frmBase"), [] { return new frmBase(pageArea()); });
}

} // namespace hvx
