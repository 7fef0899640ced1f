#pragma once

namespace hvx {
class Forms;
// Registers the setting pages and their pop-ups.
void registerEditorForms(Forms& forms);
} // namespace hvx
