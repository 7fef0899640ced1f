#include "LinkForms.h"

#include "Application.h"
#include "frmPword.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    forms.registerForm("frmPword", [] { return new frmPword; });
}

} // namespace hvx
