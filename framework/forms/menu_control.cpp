/*
 * Ties a pop-up menu to a form without a window of its own: Build records the form as owner, and
 * commands for the menu's ids become Clicked events.
 */
#include "framework/forms/menu_control.h"

#include "framework/forms/form.h"

namespace corvala::forms {

const ControlKind MenuKind{
    "menu", []() -> std::unique_ptr<Control> { return std::make_unique<MenuControl>(); }};

bool MenuControl::Build(const ControlSite& site) {
  owner_ = site.form.Handle();
  return true;
}

// Answers 0 before Build has set an owner.
int MenuControl::PopUpAtCursor() const { return owner_ ? menu_.TrackAtCursor(owner_) : 0; }

bool MenuControl::OnMenuCommand(int id) {
  if (!menu_.Has(id)) return false;
  EventArgs args;
  args.item = id;
  Fire(Event::Clicked, args);
  return true;
}

}  // namespace corvala::forms
