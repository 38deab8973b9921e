#pragma once
// Calls on a window that make the caller wait until the window's thread
// has handled them: SetWindowLong and EnableWindow on another thread's
// window are sent to that thread (Wine sends them as messages of its own,
// Windows likewise), so a hung target would hold the inspector's window
// for as long as it hangs. Here each target window gets a thread of its
// own that makes its calls in the order they were asked and ends when none
// is left; nobody waits for it, and the effect comes once the target
// answers again. A call on a window of the calling thread is made at once.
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
  // Shared with the threads, which may outlive this object: closing the
  // inspector ends the program whatever a call still waits for.
  std::shared_ptr<Queues> queues_;
};

}  // namespace corvala
