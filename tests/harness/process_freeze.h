#pragma once
// A program stopped whole, as a debugger or the system's scheduler may stop
// it: every thread of the process is suspended, so it answers nothing and
// runs no timer until it is let go again.
#include <windows.h>

#include <vector>

namespace corvala::harness {

class ProcessFreeze {
 public:
  // Suspends every thread of process `pid` that runs now.
  explicit ProcessFreeze(DWORD pid);
  // Lets the threads go again, unless Thaw did.
  ~ProcessFreeze();
  ProcessFreeze(const ProcessFreeze&) = delete;
  ProcessFreeze& operator=(const ProcessFreeze&) = delete;

  // True when at least one thread was suspended.
  bool ok() const { return !threads_.empty(); }
  void Thaw();

 private:
  std::vector<HANDLE> threads_;
};

}  // namespace corvala::harness
