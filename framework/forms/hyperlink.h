#pragma once
// A label that looks like a link: underlined, in link colour, with the hand
// pointer. A click (mouse, or BM_CLICK from another program) tells the
// parent with WM_COMMAND/BN_CLICKED, as a button does.
// Props: textColour (default blue), align.
// Events: Clicked, MouseEnter/Leave, LeftButtonDown/Up, MouseMove.
#include "framework/forms/control.h"
#include "framework/forms/gdi_handles.h"

namespace corvala::forms {

extern const ControlKind HyperlinkKind;

class Hyperlink : public Control {
 public:
  void OnCommand(int notifyCode) override;
  void SetTextColour(Colour colour);

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;

 private:
  void Paint();
  void TakeFont(HFONT font);
  void NotifyClicked();

  Colour textColour_ = 0;
  GdiObject<HFONT> underlined_;
  bool pressed_ = false;
};

}  // namespace corvala::forms
