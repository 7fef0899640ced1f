#pragma once

namespace hvx {
class Forms;
// Registers the main window, the menu panel and the background page.
void registerCoreForms(Forms& forms);
} // namespace hvx
