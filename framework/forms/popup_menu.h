#pragma once
// Pop-up menus built from a table of items with fixed command ids. Track
// shows the menu at a screen point and answers the chosen command (0 when
// none); the same ids also arrive as WM_COMMAND without a control window
// when another program posts them, and the window runs them the same way.
#include <windows.h>

#include <vector>

#include "framework/codepage.h"

namespace corvala::forms {

struct MenuItem {
  int command = 0;  // 0: a separator
  Text text{};
};

class PopupMenu {
 public:
  PopupMenu() = default;
  explicit PopupMenu(const std::vector<MenuItem>& items) { Build(items); }
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  bool Build(const std::vector<MenuItem>& items);
  HMENU Handle() const { return menu_; }
  bool Has(int command) const;

  void SetChecked(int command, bool checked);
  bool IsChecked(int command) const;
  void SetEnabled(int command, bool enabled);
  bool IsEnabled(int command) const;

  // Shows the menu for `owner` at a screen point and waits for the choice;
  // the chosen command, 0 when the menu was dismissed.
  int Track(HWND owner, POINT screen) const;
  // The same at the mouse position.
  int TrackAtCursor(HWND owner) const;

 private:
  HMENU menu_ = nullptr;
  std::vector<int> commands_;
};

}  // namespace corvala::forms
