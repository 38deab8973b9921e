#pragma once
// A timer row: no window of its own, it ticks on the form's window with the
// row's id as timer id. Period 0 never fires.
// Props: period (milliseconds). Events: TimerTick.
#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind TimerKind;

class TimerControl : public Control {
 public:
  ~TimerControl() override;
  // Restarts the timer with the new period; 0 stops it.
  void SetPeriod(unsigned milliseconds);
  unsigned Period() const { return period_; }
  void OnTimer() override;

 protected:
  bool Build(const ControlSite& site) override;

 private:
  void Stop();

  HWND window_ = nullptr;
  unsigned period_ = 0;
  bool running_ = false;
};

}  // namespace corvala::forms
