#pragma once
// Scrolling a control by repainting it, inside another program's window.
//
// The standard controls scroll by moving their pixels (ScrollWindowEx):
// an edit box whose caret passes its last line, a list view or tree view
// scrolled by the wheel, the scroll bar or the keys, a row made visible.
// A tool embedded in the launcher's panel has its windows inside a window
// of another program, and there Wine cannot move pixels: its copy on the X
// server fails (the drawable is the other program's) and Wine then waits
// for good for the server's report of that copy. The tool's thread never
// answers again.
//
// A window that is not visible is never scrolled that way: the control
// only moves its offsets. So while a control of an embedded window handles
// a message that can scroll it, it is marked not visible (as a control
// with redrawing turned off is on Windows), and it is repainted whole
// afterwards. Outside another program's window nothing changes.
#include <windows.h>

namespace corvala::forms {

// True for the messages after which a standard control that scrolls (an
// edit box, a list, a tree) may scroll its pixels, when they come to
// `window`. A character typed into an edit box whose caret stays in sight
// cannot.
bool MayScrollPixels(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// For the life of the object `window` is handled as described above; it
// does nothing for a window that is not inside another program's window,
// or whose scrolling is already handled so by an outer object.
class ScrollAsRepaint {
 public:
  explicit ScrollAsRepaint(HWND window);
  ~ScrollAsRepaint();
  ScrollAsRepaint(const ScrollAsRepaint&) = delete;
  ScrollAsRepaint& operator=(const ScrollAsRepaint&) = delete;

 private:
  HWND window_ = nullptr;  // set while the window is marked
};

}  // namespace corvala::forms
