/*
 * Starts a new Notepad process and polls for its top-level "Notepad" window by process id, then
 * for that window's "Edit" child, pumping this thread's messages meanwhile; the text then goes in
 * as UTF-16 through a bounded WM_SETTEXT.
 */
#include "http_tool/notepad_text.h"

#include <windows.h>

#include <string>

#include "framework/forms/form.h"

namespace corvala {
namespace {

struct WindowSearch {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindNotepadWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // Windows of other processes are skipped; returning FALSE stops EnumWindows at the first match.
  if (pid != search->pid) return TRUE;
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  if (std::wstring(name) != L"Notepad") return TRUE;
  search->found = window;
  return FALSE;
}

// The edit box of the started process's Notepad window, null while it has none.
HWND NotepadEditOf(DWORD pid) {
  WindowSearch search{pid, nullptr};
  EnumWindows(FindNotepadWindow, reinterpret_cast<LPARAM>(&search));
  return search.found ? FindWindowExW(search.found, nullptr, L"Edit", nullptr) : nullptr;
}

}  // namespace

bool ShowTextInNewNotepad(const Text& text, unsigned timeoutMs) {
  std::wstring command = L"notepad.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  HWND edit = nullptr;
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  // Each round waits up to 50 ms for input or for the process's end; the loop stops early when
  // Notepad exits before its edit box appears.
  while (!(edit = NotepadEditOf(process.dwProcessId)) && GetTickCount64() < deadline) {
    // The window keeps answering while Notepad starts.
    MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT);
    forms::PumpPendingMessages();
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
  }
  CloseHandle(process.hProcess);
  if (!edit) return false;
  const std::wstring wide = ToWide(text);
  DWORD_PTR result = 0;
  // Returns false when Notepad hangs or does not answer within 5000 ms.
  return SendMessageTimeoutW(edit, WM_SETTEXT, 1, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG, 5000,
                             &result) != 0;
}

}  // namespace corvala
