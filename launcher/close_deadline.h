#pragma once
// Closing the launcher destroys its windows, and with them the tools'
// windows embedded in its panel: the system has each tool's thread destroy
// its own window and waits for it without a time limit. A tool that does
// not answer would keep the launcher running, its window gone or not. So a
// close sets a deadline: a launcher still running a few seconds later ends
// itself, with exit code 0. Ending frees only memory.
#include <windows.h>

namespace corvala {

class CloseDeadline {
 public:
  // Starts the count; a second call does nothing.
  void Start();

 private:
  bool started_ = false;
};

// Well under the three seconds a user waits for a close at most; a tool that
// answers has its window destroyed within milliseconds.
inline constexpr DWORD kCloseGraceMs = 2000;

}  // namespace corvala
