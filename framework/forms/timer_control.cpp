/*
 * Drives a timer row from the form's window. SetPeriod always stops the running timer first and
 * starts a new one only for a nonzero period once Build has set the window. OnTimer fires
 * TimerTick only while a timer runs.
 */
#include "framework/forms/timer_control.h"

#include "framework/forms/form.h"

namespace corvala::forms {

const ControlKind TimerKind{
    "timer", []() -> std::unique_ptr<Control> { return std::make_unique<TimerControl>(); }};

TimerControl::~TimerControl() { Stop(); }

bool TimerControl::Build(const ControlSite& site) {
  window_ = site.form.Handle();
  SetPeriod(site.row.props.period);
  return true;
}

void TimerControl::Stop() {
  if (running_ && window_ && IsWindow(window_)) KillTimer(window_, static_cast<UINT_PTR>(Id()));
  running_ = false;
}

void TimerControl::SetPeriod(unsigned milliseconds) {
  Stop();
  period_ = milliseconds;
  if (period_ == 0 || !window_) return;
  running_ = SetTimer(window_, static_cast<UINT_PTR>(Id()), period_, nullptr) != 0;
}

void TimerControl::OnTimer() {
  if (running_) Fire(Event::TimerTick);
}

}  // namespace corvala::forms
