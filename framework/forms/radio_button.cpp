/*
 * Wraps the system's auto radio button: a click checks it and clears its group by itself. Input
 * passes through TranslateInput to the default handler, and only BN_CLICKED is raised, as Clicked.
 */
#include "framework/forms/radio_button.h"

namespace corvala::forms {

const ControlKind RadioButtonKind{
    "radio button", []() -> std::unique_ptr<Control> { return std::make_unique<RadioButton>(); }};

bool RadioButton::Build(const ControlSite& site) {
  return AttachSubclass(this, CreateChildWindow(site, L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, nullptr));
}

LRESULT RadioButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  TranslateInput(msg, wParam, lParam);
  return DefSubclassProc(Handle(), msg, wParam, lParam);
}

bool RadioButton::IsChecked() const {
  return Handle() && SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void RadioButton::Select() {
  HWND self = Handle();
  if (!self) return;
  HWND parent = GetParent(self);
  // The same walk over the group as the system's own for a click.
  HWND sibling = self;
  do {
    if ((SendMessageW(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0) {
      SendMessageW(sibling, BM_SETCHECK, sibling == self ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    sibling = GetNextDlgGroupItem(parent, sibling, FALSE);
  } while (sibling && sibling != self);
}

void RadioButton::OnCommand(int notifyCode) {
  if (notifyCode == BN_CLICKED) Fire(Event::Clicked);
}

}  // namespace corvala::forms
