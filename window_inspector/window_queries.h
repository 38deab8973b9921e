#pragma once
// The small window queries and actions the tree, the grid and the commands
// share. Texts read through the A functions: another program's class names
// and titles are shown as the system hands them to a GBK program.
#include <windows.h>

#include <vector>

#include "framework/codepage.h"

namespace corvala {

struct WindowBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

Text WindowClassName(HWND window);  // at most 49 bytes
Text WindowTitle(HWND window);
WindowBox WindowBounds(HWND window);  // all 0 when the window has no rectangle
POINT CursorInWindow(HWND window);
// The window's top-left corner in its parent's client area; the screen
// position for a window that is not a child.
POINT PositionInParent(HWND window);
// The main module path of the window's process, empty when unreadable.
// Handles pending window messages, as the walk does between windows.
Text ProcessImagePath(HWND window);
uint32_t WindowStyle(HWND window);

std::vector<HWND> ListChildWindows(HWND window);
bool IsWindowTopmost(HWND window);
bool IsWindowDisabled(HWND window);
// BringWindowToTop's move, asked of the window's own thread without
// waiting for it to be made (SWP_ASYNCWINDOWPOS); true when the system
// took the request, false for a window that does not exist.
bool BringWindowToTopWithoutWaiting(HWND window);
// ActivateWindow's restore, activation and place among the windows that are
// not top-most, each in a form that does not wait for the window's thread:
// a hung window is activated once it answers again.
void ActivateWindowWithoutWaiting(HWND window);
// Layered with the given alpha; the window's other extended style bits stay.
// Alpha 255 ends the layering again.
void SetWindowAlpha(HWND window, int alpha);
// Starts rundll32 from the system folder so the desktop repaints what the
// frames left behind; does not wait.
void RefreshUserSettings();

// Handles the waiting window messages when mouse or key input is pending.
void PumpIfInput();
// Waits `ms` milliseconds, handling window messages meanwhile.
void PumpingWait(unsigned ms);
// The red inverted frame around the window, held 100 ms and erased.
void FlashWindowFrame(HWND window);
// Five frames, then RefreshUserSettings: about one second.
void MarkWindowPosition(HWND window);
HWND WindowUnderCursor();

}  // namespace corvala
