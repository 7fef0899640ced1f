#include "LinkForms.h"

#include "Application.h"

namespace hvx {

void registerLinkForms(Forms& forms) {
    (void)forms;
}

} // namespace hvx
