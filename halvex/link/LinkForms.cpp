#include "LinkForms.h"

#include "Application.h"
#include "Docking.h"
#include "frmTransmit.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    forms.registerForm("frmTransmit", [] { return new frmTransmit(pageArea()); });
}

} // namespace hvx
