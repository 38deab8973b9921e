#include "tests/harness/control_access.h"

#include "tests/harness/window_find.h"

namespace corvala::harness {

Text GetText(HWND window) { return WindowTitle(window); }

bool SetText(HWND window, const Text& text) {
  // WM_SETTEXT is marshalled across processes by the system; a time-out
  // keeps a hung target from hanging the test. Putting tens of kilobytes
  // into a rich edit box takes Wine seconds on a busy machine, so the
  // time-out is generous.
  std::wstring wide = ToWide(text);
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()),
                             SMTO_ABORTIFHUNG, 20000, &result) != 0 && result;
}

Text GetControlText(HWND parent, int id) {
  HWND control = FindControl(parent, id);
  return control ? GetText(control) : Text();
}

bool SetControlText(HWND parent, int id, const Text& text) {
  HWND control = FindControl(parent, id);
  return control && SetText(control, text);
}

bool Click(HWND button) { return button && PostMessageW(button, BM_CLICK, 0, 0); }

bool ClickControl(HWND parent, int id) { return Click(FindControl(parent, id)); }

bool ClickAndWait(HWND button) {
  DWORD_PTR result = 0;
  return button && SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

bool ClickAt(HWND window, int x, int y) {
  if (!window) return false;
  LPARAM at = MAKELPARAM(x, y);
  return PostMessageW(window, WM_MOUSEMOVE, 0, at) &&
         PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at) &&
         PostMessageW(window, WM_LBUTTONUP, 0, at);
}

bool SendCommand(HWND parent, int id, int notifyCode) {
  HWND control = FindControl(parent, id);
  return PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, notifyCode),
                      reinterpret_cast<LPARAM>(control));
}

}  // namespace corvala::harness
