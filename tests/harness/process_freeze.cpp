/*
 * Suspends the threads of one process found in a system-wide thread snapshot and keeps their
 * handles, so that Thaw or the destructor can resume each thread once and close it. Threads
 * started after the snapshot keep running.
 */
#include "tests/harness/process_freeze.h"

#include <tlhelp32.h>

namespace corvala::harness {

ProcessFreeze::ProcessFreeze(DWORD pid) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != pid) continue;
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    // A thread that cannot be suspended is not kept, so Thaw never resumes it.
    if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
      CloseHandle(thread);
      continue;
    }
    threads_.push_back(thread);
  }
  CloseHandle(snapshot);
}

ProcessFreeze::~ProcessFreeze() { Thaw(); }

void ProcessFreeze::Thaw() {
  for (HANDLE thread : threads_) {
    ResumeThread(thread);
    CloseHandle(thread);
  }
  threads_.clear();
}

}  // namespace corvala::harness
