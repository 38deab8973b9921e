#pragma once
// Driving controls of another process the way the design's tests do: by
// control id, through window messages.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala::harness {

// Texts go through the W messages and code page 936, so GBK texts arrive as
// the program shows them.
Text GetText(HWND window);
bool SetText(HWND window, const Text& text);
Text GetControlText(HWND parent, int id);
bool SetControlText(HWND parent, int id, const Text& text);

// A button click, posted: a click that opens a modal box or ends the program
// does not hold the test. Follow with a wait.
bool Click(HWND button);
bool ClickControl(HWND parent, int id);
// A button click that returns when the target has handled it (up to 5 s).
bool ClickAndWait(HWND button);
// Left button down and up at a point of the window's client area, posted as
// mouse messages (with a move first, so hover states follow).
bool ClickAt(HWND window, int x, int y);
// WM_COMMAND as a control sends it to its parent (posted).
bool SendCommand(HWND parent, int id, int notifyCode);

}  // namespace corvala::harness
