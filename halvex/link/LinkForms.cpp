#include "LinkForms.h"

#include "Application.h"
#include "Data.h"
#include "Docking.h"
#include "frmDownLoad.h"
#include "frmTransmit.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    forms.registerForm("Data", [] { return new Data(); });
    forms.registerForm("frmTransmit", [] { return new frmTransmit(pageArea()); });
    forms.registerForm("frmDownLoad", [] { return new frmDownLoad(pageArea()); });
}

} // namespace hvx
