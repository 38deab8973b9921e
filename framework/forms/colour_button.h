#pragma once
// A button in colours of its own for three states: normal, focused and hot
// (the mouse over it). Pressed looks hot.
// Props: normal, focused, hot (StateColours).
#include "framework/forms/drawn_button.h"

namespace corvala::forms {

extern const ControlKind ColourButtonKind;

class ColourButton : public DrawnButton {
 public:
  void SetNormalColours(StateColours colours);
  void SetFocusedColours(StateColours colours);
  void SetHotColours(StateColours colours);
  StateColours NormalColours() const { return normal_; }
  StateColours FocusedColours() const { return focused_; }
  StateColours HotColours() const { return hot_; }
  // The colours the button shows in `state`.
  StateColours ColoursFor(ButtonState state) const;

 protected:
  bool Build(const ControlSite& site) override;
  void Draw(HDC dc, const RECT& area, ButtonState state) override;

 private:
  StateColours normal_;
  StateColours focused_;
  StateColours hot_;
};

}  // namespace corvala::forms
