#include "framework/forms/drawn_button.h"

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

LRESULT DrawnButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Handle();
  TranslateInput(msg, wParam, lParam);
  switch (msg) {
    case WM_ERASEBKGND: return 1;  // the owner draw covers everything
    case WM_SETFONT: SetFont(reinterpret_cast<HFONT>(wParam)); break;
    case WM_LBUTTONDBLCLK:
      // A quick second click is a click, not a double click the button ignores.
      return DefSubclassProc(hwnd, WM_LBUTTONDOWN, wParam, lParam);
    default: break;
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace corvala::forms
