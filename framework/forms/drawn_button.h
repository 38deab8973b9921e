#pragma once
// The common part of buttons we draw ourselves: a system push button with
// BS_OWNERDRAW, so focus, keyboard, BM_CLICK and BN_CLICKED behave as the
// system's, subclassed to know when the mouse is over it.
// Events: Clicked, MouseEnter/Leave, LeftButtonDown/Up, MouseMove.
#include "framework/forms/control.h"

namespace corvala::forms {

enum class ButtonState { Normal, Focused, Hot, Pressed, Disabled };

class DrawnButton : public Control {
 public:
  void OnCommand(int notifyCode) override;
  bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;
  void OnInput(Event event, const EventArgs& args) override;
  // Paints the whole button into `dc` (a buffer the size of `area`).
  virtual void Draw(HDC dc, const RECT& area, ButtonState state) = 0;

 private:
  LRESULT OnPress(WPARAM wParam, LPARAM lParam);
  LRESULT OnReleaseWithoutFocus(LPARAM lParam);
  void EndPressWithoutFocus();

  // Pressed while another program kept the focus; see OnPress.
  bool pressedWithoutFocus_ = false;
};

}  // namespace corvala::forms
