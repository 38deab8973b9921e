#pragma once
// A combo box of the system: a drop-down list unless the row's style names
// another type (CBS_DROPDOWN for one with an edit field). The row's height is
// that of the closed box; the list drops below it. Props: items.
// Events: SelectionChanged (item: the index), TextChanged (edit field).
#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind ComboBoxKind;

class ComboBox : public Control {
 public:
  // Index of the new item, -1 when it could not be added.
  int AddItem(const Text& text);
  void Clear();
  int Count() const;
  Text ItemText(int index) const;
  // -1: nothing chosen.
  int CurrentIndex() const;
  // False for an index out of range (nothing is chosen then); -1 clears.
  bool SetCurrentIndex(int index);

  void OnCommand(int notifyCode) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;
};

}  // namespace corvala::forms
