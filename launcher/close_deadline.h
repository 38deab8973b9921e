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

inline constexpr DWORD kCloseGraceMs = 3000;

}  // namespace corvala
