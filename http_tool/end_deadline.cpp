/*
 * Arm creates, at most once, a manual-reset event and a thread that blocks on it; Start signals
 * the event, and the thread then sleeps kEndGraceMs and terminates the process.
 */
#include "http_tool/end_deadline.h"

namespace corvala {
namespace {

DWORD WINAPI EndWhenTold(void* go) {
  WaitForSingleObject(static_cast<HANDLE>(go), INFINITE);
  Sleep(kEndGraceMs);
  TerminateProcess(GetCurrentProcess(), 0);
  return 0;
}

}  // namespace

bool EndDeadline::Arm() {
  if (go_) return true;
  go_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!go_) return false;
  HANDLE thread = CreateThread(nullptr, 0, &EndWhenTold, go_, 0, nullptr);
  if (!thread) {
    CloseHandle(go_);
    go_ = nullptr;
    return false;
  }
  CloseHandle(thread);
  return true;
}

void EndDeadline::Start() {
  if (go_) SetEvent(go_);
}

}  // namespace corvala
