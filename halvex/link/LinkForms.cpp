#include "LinkForms.h"

#include "Application.h"
#include "Docking.h"
#include "frmDownLoad.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    forms.registerForm("frmDownLoad", [] { return new frmDownLoad(pageArea()); });
}

} // namespace hvx
