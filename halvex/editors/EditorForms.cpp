#include "EditorForms.h"

#include "Application.h"

namespace hvx {

void registerEditorForms(Forms& forms) {
    (void)forms;
}

} // namespace hvx
