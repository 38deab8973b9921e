/*
 * Start launches a detached thread that sleeps kCloseGraceMs and then terminates the process with
 * exit code 0; started_ keeps it to one thread.
 */
#include "launcher/close_deadline.h"

namespace corvala {

namespace {

DWORD WINAPI EndAtDeadline(void*) {
  Sleep(kCloseGraceMs);
  TerminateProcess(GetCurrentProcess(), 0);
  return 0;
}

}  // namespace

void CloseDeadline::Start() {
  if (started_) return;
  started_ = true;
  if (HANDLE thread = CreateThread(nullptr, 0, &EndAtDeadline, nullptr, 0, nullptr)) CloseHandle(thread);
}

}  // namespace corvala
