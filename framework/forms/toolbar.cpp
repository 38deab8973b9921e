/*
 * Hosts a system toolbar in a window of its own class, so the toolbar's WM_COMMAND and WM_NOTIFY
 * reach this object rather than the form. Build makes the host and then the toolbar, and AddButton
 * numbers each button from kToolbarFirstCommand. HandleMessage turns commands and drop-down
 * notifications into Clicked events and keeps the toolbar sized to the host.
 */
#include "framework/forms/toolbar.h"

namespace corvala::forms {
namespace {

constexpr wchar_t kToolbarHostClass[] = L"CorvalaToolbarHost";

}  // namespace

const ControlKind ToolbarKind{
    "toolbar", []() -> std::unique_ptr<Control> { return std::make_unique<Toolbar>(); }};

bool Toolbar::Build(const ControlSite& site) {
  if (!RegisterWindowKind(kToolbarHostClass, ClassThunk<Toolbar>)) return false;
  HWND host = CreateChildWindow(site, kToolbarHostClass, WS_CLIPCHILDREN, this);
  if (!host) return false;
  RECT client{};
  GetClientRect(host, &client);
  // The CCS styles stop the toolbar from placing and sizing itself, so it stays where the host's
  // WM_SIZE puts it.
  toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                             WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST |
                                 TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NODIVIDER |
                                 CCS_NOPARENTALIGN,
                             0, 0, client.right, client.bottom, host, nullptr, ModuleInstance(),
                             nullptr);
  if (!toolbar_) return false;
  // TB_BUTTONSTRUCTSIZE must come before any button is added. A zero bitmap size makes text-only
  // buttons, and the extended style draws a separate arrow so that its clicks arrive as
  // TBN_DROPDOWN.
  SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(toolbar_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  SendMessageW(toolbar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
  SendMessageW(toolbar_, WM_SETFONT, reinterpret_cast<WPARAM>(site.font), FALSE);
  return true;
}

bool Toolbar::AddButton(const Text& caption, bool dropDown, const Text& tooltip) {
  if (!toolbar_) return false;
  // The toolbar keeps the pointers: the texts live in the object.
  captions_.push_back(ToWide(caption));
  tooltips_.push_back(ToWide(tooltip));
  TBBUTTON button{};
  button.iBitmap = I_IMAGENONE;
  // Numbered from the count before adding: the third button gets 100 + 2 = 102.
  button.idCommand = kToolbarFirstCommand + ButtonCount();
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = static_cast<BYTE>(BTNS_AUTOSIZE | BTNS_SHOWTEXT |
                                     (dropDown ? BTNS_DROPDOWN : BTNS_BUTTON));
  button.iString = reinterpret_cast<INT_PTR>(captions_.back().c_str());
  const bool added =
      SendMessageW(toolbar_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button)) != FALSE;
  SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  return added;
}

int Toolbar::ButtonCount() const {
  return toolbar_ ? static_cast<int>(SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0)) : 0;
}

LRESULT Toolbar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      // A command of 102 is button 2; ids below 100 or past the last button fire nothing.
      const int index = LOWORD(wParam) - kToolbarFirstCommand;
      if (index >= 0 && index < ButtonCount()) {
        EventArgs args;
        args.item = index;
        Fire(Event::Clicked, args);
      }
      return 0;
    }
    case WM_NOTIFY:
      if (lParam) return OnToolbarNotify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_SIZE:
      if (toolbar_) MoveWindow(toolbar_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    default: return DefWindowProcW(Handle(), msg, wParam, lParam);
  }
}

LRESULT Toolbar::OnToolbarNotify(const NMHDR& header) {
  if (header.code == TBN_DROPDOWN) {
    const auto& drop = reinterpret_cast<const NMTOOLBARW&>(header);
    EventArgs args;
    args.item = drop.iItem - kToolbarFirstCommand;
    args.position = 1;
    Fire(Event::Clicked, args);
    return TBDDRET_DEFAULT;
  }
  if (header.code == TTN_GETDISPINFOW) {
    auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
    // idFrom is the button's command id. As a size_t, an id below kToolbarFirstCommand wraps to a
    // huge index and fails the bound check, and an empty tooltip leaves lpszText as it is.
    const size_t index = static_cast<size_t>(info.hdr.idFrom) - kToolbarFirstCommand;
    if (index < tooltips_.size() && !tooltips_[index].empty()) {
      info.lpszText = const_cast<wchar_t*>(tooltips_[index].c_str());
    }
  }
  return 0;
}

}  // namespace corvala::forms
