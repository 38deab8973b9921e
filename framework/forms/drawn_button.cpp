#include "framework/forms/drawn_button.h"

#include <windowsx.h>

#include "framework/focus_taking.h"
#include "framework/forms/gdi_handles.h"

namespace corvala::forms {

bool DrawnButton::Build(const ControlSite& site) {
  HWND hwnd = CreateChildWindow(site, L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, nullptr);
  return AttachSubclass(this, hwnd);
}

void DrawnButton::OnCommand(int notifyCode) {
  if (notifyCode == BN_CLICKED) Fire(Event::Clicked);
}

bool DrawnButton::OnDrawItem(const DRAWITEMSTRUCT& item) {
  ButtonState state = ButtonState::Normal;
  if (item.itemState & ODS_DISABLED) {
    state = ButtonState::Disabled;
  } else if (item.itemState & ODS_SELECTED) {
    state = ButtonState::Pressed;
  } else if (Hovering()) {
    state = ButtonState::Hot;
  } else if (item.itemState & ODS_FOCUS) {
    state = ButtonState::Focused;
  }
  RECT area{0, 0, item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top};
  BufferedPaint buffer(item.hDC, area.right, area.bottom);
  Draw(buffer.dc(), area, state);
  buffer.Present();
  return true;
}

void DrawnButton::OnInput(Event event, const EventArgs& args) {
  if (event == Event::MouseEnter || event == Event::MouseLeave) {
    InvalidateRect(Handle(), nullptr, FALSE);
  }
}

LRESULT DrawnButton::OnPress(WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Handle();
  // The system's button takes the focus on a press, which waits on the
  // program that has it; a press while that program does not answer is
  // carried out here without the focus, so a close button still closes.
  if (FocusCanBeTaken()) return DefSubclassProc(hwnd, WM_LBUTTONDOWN, wParam, lParam);
  pressedWithoutFocus_ = true;
  SetCapture(hwnd);
  SendMessageW(hwnd, BM_SETSTATE, TRUE, 0);
  return 0;
}

void DrawnButton::EndPressWithoutFocus() {
  pressedWithoutFocus_ = false;
  SendMessageW(Handle(), BM_SETSTATE, FALSE, 0);
}

LRESULT DrawnButton::OnReleaseWithoutFocus(LPARAM lParam) {
  HWND hwnd = Handle();
  EndPressWithoutFocus();
  ReleaseCapture();
  RECT area{};
  GetClientRect(hwnd, &area);
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // As the system's button: released over it, it is a click.
  if (PtInRect(&area, at)) {
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
  }
  return 0;
}

LRESULT DrawnButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Handle();
  TranslateInput(msg, wParam, lParam);
  switch (msg) {
    case WM_ERASEBKGND: return 1;  // the owner draw covers everything
    case WM_SETFONT: SetFont(reinterpret_cast<HFONT>(wParam)); break;
    // A quick second click is a click, not a double click the button ignores.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnPress(wParam, lParam);
    case WM_LBUTTONUP:
      if (pressedWithoutFocus_) return OnReleaseWithoutFocus(lParam);
      break;
    case WM_CAPTURECHANGED:
      if (pressedWithoutFocus_) EndPressWithoutFocus();
      break;
    default: break;
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace corvala::forms
