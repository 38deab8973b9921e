#pragma once
// A scroll bar control of the system, vertical unless the row's style
// carries SBS_HORZ. The position lives in the object: the bar's own line and
// page moves and thumb drags stay within the range, while a position set
// from code is bounded only below, by 0 (the thumb shows it clamped).
// Events: PositionChanged (position) after a move of the bar itself, Wheel,
// KeyDown and the mouse events.
#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind ScrollBarKind;

class ScrollBar : public Control {
 public:
  void SetRange(int minimum, int maximum);
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  // Distances of a line move (arrows) and a page move (the track).
  void SetSteps(int line, int page);
  void SetPosition(int position);
  int Position() const { return position_; }

  void OnScroll(int code) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;

 private:
  void ShowThumb();

  int minimum_ = 0;
  int maximum_ = 100;
  int line_ = 1;
  int page_ = 10;
  int position_ = 0;
};

}  // namespace corvala::forms
