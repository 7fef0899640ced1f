#include "LinkForms.h"

#include "Application.h"
#include "Data.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    forms.registerForm("Data", [] { return new Data(); });
}

} // namespace hvx
