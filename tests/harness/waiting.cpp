/*
 * Runs this thread's message loop while a test waits. WaitUntil pumps, tests its condition and
 * then sleeps in slices of at most 10 ms until the deadline. PumpFor is WaitUntil with a condition
 * that never holds, and NowMs turns the performance counter into milliseconds.
 */
#include "tests/harness/waiting.h"

#include <windows.h>

namespace corvala::harness {

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void PumpFor(unsigned ms) {
  WaitUntil([] { return false; }, ms);
}

bool WaitUntil(const std::function<bool()>& done, unsigned timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    PumpMessages();
    // The condition is tested after each pump, so one that already holds returns true at once,
    // even with timeoutMs 0.
    if (done()) return true;
    ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // Wake for sent and posted messages at once; otherwise poll every 10 ms.
    DWORD left = static_cast<DWORD>(deadline - now);
    MsgWaitForMultipleObjectsEx(0, nullptr, left < 10 ? left : 10, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

double NowMs() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace corvala::harness
