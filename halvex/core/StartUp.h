#pragma once

namespace hvx {

class Application;

// Halvex's entry: the variables' first values, the factory defaults, the login and the main
// window. True when the main window is open and the event loop should run; false when the
// program has ended.
bool StartApplication(Application& application);

} // namespace hvx
