/*
 * The base shared by every control kind. Create records the form, row, id and font, then calls the
 * kind's Build, which makes the window through CreateChildWindow. The stored copy of the row keeps
 * the text while there is no window, and the other accessors return defaults without a handle.
 * Fire passes events to the owning form under the row's name. TranslateInput feeds window input
 * through the tracker to OnInput and then to Fire.
 */
#include "framework/forms/control.h"

#include <vector>

#include "framework/forms/form.h"

namespace corvala::forms {

bool Control::Create(const ControlSite& site) {
  // These fields are set before Build, so Build can already use Font(), Row(), Owner() and Fire.
  form_ = &site.form;
  row_ = site.row;
  id_ = site.id;
  font_ = site.font;
  return Build(site);
}

HWND Control::CreateChildWindow(const ControlSite& site, const wchar_t* className,
                                DWORD kindStyle, void* createParam) {
  // The row's style is ORed over the kind's, then WS_VISIBLE is forced on or off by hidden. A
  // row's style therefore cannot decide visibility.
  DWORD style = WS_CHILD | kindStyle | site.row.style;
  if (site.row.hidden) {
    style &= ~WS_VISIBLE;
  } else {
    style |= WS_VISIBLE;
  }
  // For a child window, the HMENU slot carries the control id that the parent's notifications
  // name.
  HWND hwnd = CreateWindowExW(site.row.exStyle, className, ToWide(site.row.text).c_str(), style,
                              site.row.x, site.row.y, site.row.width, site.row.height, site.parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(site.id)),
                              ModuleInstance(), createParam);
  // FALSE: the font is not repainted, since the window is new.
  if (hwnd && site.font) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(site.font), FALSE);
  return hwnd;
}

Text Control::GetText() const {
  if (!Handle()) return row_.text;
  int length = GetWindowTextLengthW(Handle());
  // One extra character for the terminator. Only the characters actually copied, got, are
  // converted.
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(Handle(), buffer.data(), length + 1);
  return FromWide(std::wstring(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0));
}

void Control::SetText(const Text& text) {
  row_.text = text;
  if (Handle()) SetWindowTextW(Handle(), ToWide(text).c_str());
}

bool Control::Move(int x, int y, int width, int height) {
  if (!Handle()) return false;
  return SetWindowPos(Handle(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

RECT Control::Bounds() const {
  RECT rect{};
  if (!Handle()) return rect;
  GetWindowRect(Handle(), &rect);
  // Screen coordinates become the parent's client coordinates; the RECT is passed as its two
  // corner points.
  MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void Control::SetVisible(bool visible) {
  // SW_SHOWNA shows the window without activating it.
  if (Handle()) ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

bool Control::IsVisible() const { return Handle() && IsWindowVisible(Handle()); }

void Control::SetEnabled(bool enabled) {
  if (Handle()) EnableWindow(Handle(), enabled ? TRUE : FALSE);
}

bool Control::IsEnabled() const { return Handle() && IsWindowEnabled(Handle()); }

void Control::Redraw() {
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void Control::Fire(Event event, EventArgs args) {
  args.control = this;
  // Before Create there is no form, and the event is dropped.
  if (form_) form_->Fire(row_.name, event, args);
}

bool Control::TranslateInput(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Handle()) return false;
  return input_.Translate(Handle(), msg, wParam, lParam, [this](Event event, const EventArgs& args) {
    OnInput(event, args);
    Fire(event, args);
  });
}

}  // namespace corvala::forms
