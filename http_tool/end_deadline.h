#pragma once
// Closing the window ends the program within a bound, whatever a request's
// thread is doing: a thread stuck inside WinINet or the WinHttp object may
// hold a COM apartment, a library's lock or the loader lock, and under Wine
// the window's own end, ExitProcess and even a new thread (whose start
// takes the loader lock) can then wait on it for good. So the thread that
// ends the program is made at start, before any request, and only waits to
// be told: once told, it gives the ordinary end a grace time and then ends
// the process itself, with exit code 0. Ending frees only memory.
#include <windows.h>

namespace corvala {

class EndDeadline {
 public:
  // Makes the waiting thread; false when it cannot be made (the program
  // then ends the ordinary way only).
  bool Arm();
  // Starts the count; later calls do nothing.
  void Start();

 private:
  HANDLE go_ = nullptr;  // lives as long as the process
};

// From the close to the forced end: the ordinary end (window, globals) takes
// about two seconds under Wine, most of it destroying the active window.
inline constexpr DWORD kEndGraceMs = 2000;

}  // namespace corvala
