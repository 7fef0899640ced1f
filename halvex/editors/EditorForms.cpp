/*
 * Registers seven setting pages and pop-ups with the form registry under their class names. Each
 * gets a factory that, when called, creates a new instance parented to the page area.
 */
#include "EditorForms.h"

#include "Application.h"
#include "Docking.h"
#include "frmAmble.h"
#include "frmBarcode.h"
#include "sfrmASC.h"
#include "frmTerminator.h"
#include "frmJob.h"
#include "frmParameter.h"
#include "sfrmPad.h"

namespace hvx {

void registerEditorForms(Forms& forms) {
    forms.registerForm("frmBarcode", [] { return new frmBarcode(pageArea()); });
    forms.registerForm("frmTerminator", [] { return new frmTerminator(pageArea()); });
    forms.registerForm("frmParameter", [] { return new frmParameter(pageArea()); });
    forms.registerForm("frmJob", [] { return new frmJob(pageArea()); });
    forms.registerForm("sfrmPad", [] { return new sfrmPad(pageArea()); });
    forms.registerForm("frmAmble", [] { return new frmAmble(pageArea()); });
    forms.registerForm("sfrmASC", [] { return new sfrmASC(pageArea()); });
}

} // namespace hvx
