/*
 * Owns a system pop-up menu handle and the list of its command ids. Build replaces both, and the
 * state methods reach items by command id. Track shows the menu and returns the choice instead of
 * posting it.
 */
#include "framework/forms/popup_menu.h"

#include <algorithm>

namespace corvala::forms {

PopupMenu::~PopupMenu() {
  if (menu_) DestroyMenu(menu_);
}

bool PopupMenu::Build(const std::vector<MenuItem>& items) {
  // Rebuilding destroys the old menu first, so at most one handle is held, freed in the
  // destructor.
  if (menu_) DestroyMenu(menu_);
  commands_.clear();
  menu_ = CreatePopupMenu();
  if (!menu_) return false;
  for (const MenuItem& item : items) {
    // Command 0 becomes a separator and is not listed, so Has(0) is false.
    if (item.command == 0) {
      AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(item.command), ToWide(item.text).c_str());
    commands_.push_back(item.command);
  }
  return true;
}

bool PopupMenu::Has(int command) const {
  return std::find(commands_.begin(), commands_.end(), command) != commands_.end();
}

void PopupMenu::SetChecked(int command, bool checked) {
  if (menu_) CheckMenuItem(menu_, static_cast<UINT>(command), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool PopupMenu::IsChecked(int command) const {
  if (!menu_) return false;
  const UINT state = GetMenuState(menu_, static_cast<UINT>(command), MF_BYCOMMAND);
  // GetMenuState gives -1 for a command not in the menu; that counts as unchecked here and as
  // disabled in IsEnabled.
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

void PopupMenu::SetEnabled(int command, bool enabled) {
  if (menu_) EnableMenuItem(menu_, static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

bool PopupMenu::IsEnabled(int command) const {
  if (!menu_) return false;
  const UINT state = GetMenuState(menu_, static_cast<UINT>(command), MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

int PopupMenu::Track(HWND owner, POINT screen) const {
  if (!menu_) return 0;
  // The owner must be the foreground window for the menu to close when the
  // user clicks elsewhere.
  SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the call return the chosen id, 0 for none, rather than send WM_COMMAND;
  // TPM_NONOTIFY holds back the menu's notifications.
  const int chosen = static_cast<int>(TrackPopupMenu(
      menu_, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
      owner, nullptr));
  // The empty message has the owner's thread handle a message after the menu ends, so a later
  // pop-up does not close at once.
  PostMessageW(owner, WM_NULL, 0, 0);
  return chosen;
}

int PopupMenu::TrackAtCursor(HWND owner) const {
  POINT cursor{};
  GetCursorPos(&cursor);
  return Track(owner, cursor);
}

}  // namespace corvala::forms
