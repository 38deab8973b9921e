#include "framework/forms/scroll_as_repaint.h"

#include <commctrl.h>
#include <richedit.h>

#include <cwchar>
#include <initializer_list>
#include <iterator>

namespace corvala::forms {

namespace {

// The standard controls that scroll their pixels; buttons, labels and the
// others never do.
bool IsScrollingKind(HWND window) {
  wchar_t name[32] = {};
  if (!GetClassNameW(window, name, static_cast<int>(std::size(name)))) return false;
  for (const wchar_t* kind : {WC_EDITW, WC_LISTVIEWW, WC_TREEVIEWW, WC_LISTBOXW, RICHEDIT_CLASSW, MSFTEDIT_CLASS}) {
    if (_wcsicmp(name, kind) == 0) return true;
  }
  return false;
}

// A list view's header reports a change of a column's width; the list then
// moves the columns right of it. (Not its other reports: the header draws
// through them, and a repaint after each would never end.)
bool IsColumnWidthReport(LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return false;
  switch (header->code) {
    case HDN_ITEMCHANGEDW:
    case HDN_ITEMCHANGEDA:
    case HDN_TRACKW:
    case HDN_TRACKA:
    case HDN_ENDTRACKW:
    case HDN_ENDTRACKA:
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
      return true;
    default:
      return false;
  }
}

bool IsScrollingMessage(HWND window, UINT message, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY:
      return IsColumnWidthReport(lParam);
    // The user's scrolling, typing and clicking (a click selects a row and
    // makes it visible; a key moves the caret or the current row).
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    // A drag-selection scrolls on the control's timer.
    case WM_TIMER:
    // What the programs ask of their boxes and lists.
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case EM_SCROLLCARET:
    case EM_LINESCROLL:
    case EM_SCROLL:
    case LVM_ENSUREVISIBLE:
    case LVM_SCROLL:
    // A list view moves the rows below an inserted or deleted one, and the
    // columns right of a column that changes.
    case LVM_INSERTITEMW:
    case LVM_INSERTITEMA:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SETITEMCOUNT:
    case LVM_INSERTCOLUMNW:
    case LVM_INSERTCOLUMNA:
    case LVM_DELETECOLUMN:
    case LVM_SETCOLUMNW:
    case LVM_SETCOLUMNA:
    case LVM_SETCOLUMNWIDTH:
    case TVM_DELETEITEM:
    // A box or list laid out anew for its new size keeps its offsets in
    // range by scrolling.
    case WM_SIZE:
    case TVM_ENSUREVISIBLE:
    case TVM_SELECTITEM:
    case TVM_EXPAND:
      return true;
    // Dragging a selection past the edge scrolls at once.
    case WM_MOUSEMOVE:
      return GetCapture() == window;
    default:
      return false;
  }
}

// True when the window's top-level window belongs to another process.
bool IsInsideAnotherProgram(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  if (!root || root == window) return false;
  DWORD owner = 0;
  GetWindowThreadProcessId(root, &owner);
  return owner != 0 && owner != GetCurrentProcessId();
}

}  // namespace

bool MayScrollPixels(HWND window, UINT message, LPARAM lParam) {
  return IsScrollingMessage(window, message, lParam) && IsScrollingKind(window);
}

ScrollAsRepaint::ScrollAsRepaint(HWND window) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  // Not visible already: hidden, or marked by an outer object.
  if ((style & WS_VISIBLE) == 0 || !IsInsideAnotherProgram(window)) return;
  // The style alone, not a hide: nothing moves, and the focus stays.
  SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
  window_ = window;
}

ScrollAsRepaint::~ScrollAsRepaint() {
  if (!window_ || !IsWindow(window_)) return;
  SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) | WS_VISIBLE);
  RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

}  // namespace corvala::forms
