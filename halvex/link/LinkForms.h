#pragma once

namespace hvx {
class Forms;
// Registers the windows that talk to the scanner.
void registerLinkForms(Forms& forms);
} // namespace hvx
