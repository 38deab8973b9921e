#pragma once
// The framework tests' way of letting their windows run for a while: the
// framework's own pump (as a tool's message loop does), woken at once by
// any message and otherwise every 10 ms.
#include <windows.h>

#include "framework/forms/form.h"

namespace corvala::forms {

inline void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    PumpPendingMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace corvala::forms
