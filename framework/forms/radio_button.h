#pragma once
// A radio button of the system. A group starts at a row whose style carries
// WS_GROUP and runs through the following rows of the same parent up to the
// next WS_GROUP; a click checks one and clears the others of its group.
// Events: Clicked.
#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind RadioButtonKind;

class RadioButton : public Control {
 public:
  bool IsChecked() const;
  // Checks this one and clears the other radio buttons of its group, as a
  // click does, without the Clicked event.
  void Select();
  void OnCommand(int notifyCode) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;
};

}  // namespace corvala::forms
