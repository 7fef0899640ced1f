/*
 * Registers a factory under each link window's name; each call of a factory makes a new window.
 * frmTransmit and frmDownLoad are created inside pageArea(), and the rest are built without a
 * parent argument.
 */
#include "LinkForms.h"

#include "Application.h"
#include "Data.h"
#include "Docking.h"
#include "frmChangePwd.h"
#include "frmDownLoad.h"
#include "frmEnaDisMID.h"
#include "frmEnaDisRTC.h"
#include "frmPword.h"
#include "frmTransmit.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    forms.registerForm("Data", [] { return new Data(); });
    forms.registerForm("frmPword", [] { return new frmPword; });
    forms.registerForm("frmTransmit", [] { return new frmTransmit(pageArea()); });
    forms.registerForm("frmDownLoad", [] { return new frmDownLoad(pageArea()); });
    forms.registerForm("frmChangePwd", [] { return new frmChangePwd(); });
    forms.registerForm("frmEnaDisRTC", [] { return new frmEnaDisRTC(); });
    forms.registerForm("frmEnaDisMID", [] { return new frmEnaDisMID(); });
}

} // namespace hvx
