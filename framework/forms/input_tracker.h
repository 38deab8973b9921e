#pragma once
// Turns the mouse and key messages of one window into form events, and
// tracks whether the mouse is over it (TrackMouseEvent for the leave).
#include <windows.h>

#include <functional>

#include "framework/forms/event.h"

namespace corvala::forms {

class InputTracker {
 public:
  using Sink = std::function<void(Event, const EventArgs&)>;
  // Calls `sink` for each event the message stands for (a first move gives
  // MouseEnter and MouseMove). False when the message is no input message.
  bool Translate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const Sink& sink);
  bool Hovering() const { return hovering_; }

 private:
  bool hovering_ = false;
};

}  // namespace corvala::forms
