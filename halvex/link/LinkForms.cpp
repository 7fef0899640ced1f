#include "LinkForms.h"

#include "Application.h"
#include "Data.h"
#include "frmPword.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    forms.registerForm("Data", [] { return new Data(); });
    forms.registerForm("frmPword", [] { return new frmPword; });
}

} // namespace hvx
