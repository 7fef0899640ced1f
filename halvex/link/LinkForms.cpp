#include "LinkForms.h"

#include "Application.h"
#include "Data.h"
#include "frmChangePwd.h"
#include "frmEnaDisMID.h"
#include "frmEnaDisRTC.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    forms.registerForm("Data", [] { return new Data(); });
    forms.registerForm("frmChangePwd", [] { return new frmChangePwd(); });
    forms.registerForm("frmEnaDisRTC", [] { return new frmEnaDisRTC(); });
    forms.registerForm("frmEnaDisMID", [] { return new frmEnaDisMID(); });
}

} // namespace hvx
