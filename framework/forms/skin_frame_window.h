#pragma once
// The skinned frame around a window of the suite: a window of its own, a
// dark border with a soft gradient, kept 9 pixels larger than its target on
// every side and just behind it in the z-order.
//
// The target's window tells the frame when to move (its position-changed
// handler calls Follow) and when to show or hide. Besides, the frame watches
// its target's window-position changes itself, so that it stays just behind
// it whatever raises the target (activation, a click). The frame is not a
// Win32 owned window of the target: the system keeps owned windows above
// their owner, and the frame must stay behind. It goes with its object, or
// with the target's window, whichever goes first.
#include <windows.h>

#include "framework/forms/window.h"

namespace corvala::forms {

class SkinFrameWindow : public Window {
 public:
  static constexpr int kMargin = 9;

  ~SkinFrameWindow() override;
  // Creates the frame, hidden, around `target`. False when it failed.
  bool Create(HWND target);
  // Moves to target's left - 9, top - 9, width + 18, height + 18, behind it.
  void Follow();
  void SetVisible(bool visible);
  bool IsVisible() const;
  HWND Target() const { return target_; }

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WatchTarget(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);
  void StopWatching();
  void Paint();
  bool watching_ = false;
  HWND target_ = nullptr;
};

}  // namespace corvala::forms
