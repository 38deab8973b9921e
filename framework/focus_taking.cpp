/*
 * The focus window's thread is probed with a WM_NULL round trip bounded by kFocusAnswerWaitMs.
 */
#include "framework/focus_taking.h"

namespace corvala {

bool AnswersAtOnce(HWND window) {
  if (!window || GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) return true;
  DWORD_PTR result = 0;
  // A thread the system already considers hung fails at once.
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kFocusAnswerWaitMs, &result) != 0;
}

bool FocusCanBeTaken() { return AnswersAtOnce(GetFocus()); }

}  // namespace corvala
