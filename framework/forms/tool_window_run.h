#pragma once
// The run of a tool program's main window: shown, then its message loop
// until the program ends.
#include "framework/forms/form.h"

namespace corvala::forms {

// Shows `window` and runs the message loop: the program's exit code. A
// window that went while it was being made ends the program with 0, as one
// that goes later does: a tool's window is destroyed with the launcher's
// panel it was put into, and a tool stopped right after its hello may only
// learn of that, while it still makes its window, once the launcher has
// ended. Only a window that could not be made at all gives 1.
int RunToolWindow(Form& window);

}  // namespace corvala::forms
