#pragma once
// Closing a program's windows without a wait per window.
#include <windows.h>

namespace corvala::forms {

// Destroys a top-level window of this thread and the windows it owns
// without hiding them first. Wine without a window manager waits about two
// seconds when it hides a window that was ever activated (for the manager
// to confirm the window's state, which never comes); a window whose style
// no longer says it is visible is destroyed without being hidden, at once.
void DestroyWithoutHiding(HWND window);

}  // namespace corvala::forms
