#pragma once
// Calls on a window that make the caller wait until the window's thread
// has handled them: SetWindowLong, EnableWindow, ShowWindow and PrintWindow
// on another thread's window are sent to that thread (Wine sends them as
// messages of its own, Windows likewise), so a hung target would hold the
// inspector's window for as long as it hangs.
//
// Here each target THREAD gets one worker that makes the calls on any of
// its windows in the order they were asked and ends when none is left;
// nobody waits for it, and the effect comes once the target answers again.
// One worker per thread, not per window, because one call may be several
// sends (under Wine, disabling a window sends WM_CANCELMODE, then changes
// the style): calls on a button and on its parent made by two workers
// would interleave and undo each other. Threads therefore grow with the
// hung programs, not with their windows.
//
// A call on a window of the calling thread, or on a handle that is no
// window (the system calls then fail without waiting), is made at once.
#include <windows.h>

#include <functional>
#include <memory>

namespace corvala {

class TargetCalls {
 public:
  TargetCalls();
  TargetCalls(const TargetCalls&) = delete;
  TargetCalls& operator=(const TargetCalls&) = delete;

  void Run(HWND target, std::function<void()> call);

  struct Queues;

 private:
  // Shared with the workers, which may outlive this object: closing the
  // inspector ends the program whatever a call still waits for.
  std::shared_ptr<Queues> queues_;
};

}  // namespace corvala
