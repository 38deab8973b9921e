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

bool IsEditBox(HWND window) {
  wchar_t name[16] = {};
  return GetClassNameW(window, name, static_cast<int>(std::size(name))) && _wcsicmp(name, WC_EDITW) == 0;
}

bool ControlOrAltDown() { return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0; }

// A key that types a character: the edit box acts on it in WM_CHAR, not in
// WM_KEYDOWN.
bool IsCharacterKey(WPARAM key) {
  return key == VK_SPACE || (key >= '0' && key <= 'Z') || (key >= VK_NUMPAD0 && key <= VK_DIVIDE) ||
         (key >= VK_OEM_1 && key <= VK_OEM_3) || (key >= VK_OEM_4 && key <= VK_OEM_8) || key == VK_OEM_102;
}

// True when one typed character keeps the edit box's caret in sight, so
// that the box does not scroll: nothing is selected, the caret's line and
// the next (where the character may wrap to) are whole in the box, and a
// character of twice the line's height still ends left of the box's right
// edge. Read from the caret as the system keeps it; any doubt says no.
bool CharacterStaysInView(HWND window) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start != end) return false;
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  if (!GetGUIThreadInfo(GetCurrentThreadId(), &thread) || thread.hwndCaret != window) return false;
  const RECT caret = thread.rcCaret;
  const LONG lineHeight = caret.bottom - caret.top;
  RECT format{};
  SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  if (lineHeight <= 0 || caret.top < format.top || caret.left < format.left) return false;
  if (caret.left + 2 * lineHeight > format.right) return false;
  if ((GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE) == 0) return true;
  // The box scrolls when the caret's line is not among the lines it shows
  // whole, or when its first line shown is past the last full screen.
  const LONG wholeLines = (format.bottom - format.top) / lineHeight;
  const LONG caretLine = (caret.top - format.top) / lineHeight;
  if (caretLine + 2 > wholeLines) return false;
  const LRESULT first = SendMessageW(window, EM_GETFIRSTVISIBLELINE, 0, 0);
  const LRESULT lines = SendMessageW(window, EM_GETLINECOUNT, 0, 0);
  return first == 0 || first <= lines - wholeLines;
}

// Typing into an edit box, the commonest of these messages, mostly leaves
// its caret in sight: such a key is handled as it comes, without the
// repaint. (Marking the box not visible costs more under Wine than the key
// itself: a style change of a window inside another program's window makes
// it work out the windows' visible regions anew.)
bool TypingStaysInView(HWND window, UINT message, WPARAM wParam) {
  if (message != WM_KEYDOWN && message != WM_CHAR) return false;
  if (ControlOrAltDown() || !IsEditBox(window)) return false;
  if (message == WM_KEYDOWN) return IsCharacterKey(wParam);
  return wParam >= 0x20 && wParam != 0x7F && CharacterStaysInView(window);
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

bool MayScrollPixels(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return IsScrollingMessage(window, message, lParam) && IsScrollingKind(window) &&
         !TypingStaysInView(window, message, wParam);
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
