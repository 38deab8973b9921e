#pragma once
// A label that draws its text straight on what its parent shows.
// Props: textColour (default black), align, verticalCentre.
// Events: LeftButtonDown/Up, MouseMove, MouseEnter/Leave.
#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind TransparentLabelKind;

class TransparentLabel : public Control {
 public:
  void SetTextColour(Colour colour);
  Colour TextColour() const { return textColour_; }

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;

 private:
  void Paint();
  Colour textColour_ = 0;
};

}  // namespace corvala::forms
