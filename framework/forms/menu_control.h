#pragma once
// A pop-up menu as a row of a window's table. The row makes no window: the
// menu pops up for the form and is otherwise hidden, so the window shows no
// menu bar. Its items carry fixed command ids. Events: Clicked (item: the
// command id) when such an id arrives as a WM_COMMAND without a control
// window, as when another program posts it; a choice made in the pop-up is
// answered by PopUpAtCursor instead, so it runs before the pop-up returns.
#include <vector>

#include "framework/forms/control.h"
#include "framework/forms/popup_menu.h"

namespace corvala::forms {

extern const ControlKind MenuKind;

class MenuControl : public Control {
 public:
  bool SetItems(const std::vector<MenuItem>& items) { return menu_.Build(items); }
  bool Has(int command) const { return menu_.Has(command); }
  // Shows the menu at the mouse pointer and waits; the chosen command, 0
  // when the menu was dismissed.
  int PopUpAtCursor() const;
  bool OnMenuCommand(int id) override;

 protected:
  bool Build(const ControlSite& site) override;

 private:
  PopupMenu menu_;
  HWND owner_ = nullptr;
};

}  // namespace corvala::forms
