#pragma once
// Whether the keyboard focus can be taken without waiting on another
// program. An embedded tool's window and the launcher's share one keyboard
// focus, and taking the focus from a window sends that window's thread a
// message and waits for the answer without a time limit: from a program
// that does not answer, the taker would stop painting and taking input
// until that program answers again.
#include <windows.h>

namespace corvala {

// True when `window` is this thread's (or none), or its thread answers
// within a moment.
bool AnswersAtOnce(HWND window);

// True when the focus is this thread's (or nobody's), or its window's
// thread answers within a moment.
bool FocusCanBeTaken();
inline constexpr UINT kFocusAnswerWaitMs = 200;

}  // namespace corvala
