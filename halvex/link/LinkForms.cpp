#include "LinkForms.h"

#include "Application.h"
#include "Data.h"
#include "Docking.h"
#include "frmDownLoad.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    forms.registerForm("Data", [] { return new Data(); });
    forms.registerForm("frmDownLoad", [] { return new frmDownLoad(pageArea()); });
}

} // namespace hvx
