#include "framework/focus_taking.h"

namespace corvala {

bool FocusCanBeTaken() {
  HWND focus = GetFocus();
  if (!focus || GetWindowThreadProcessId(focus, nullptr) == GetCurrentThreadId()) return true;
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(focus, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kFocusAnswerWaitMs, &result) != 0;
}

}  // namespace corvala
