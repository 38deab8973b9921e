/*
 * Small window queries and actions built on the system calls, reading text through the A
 * functions. Several of them hand pending messages to the inspector's own window while they work,
 * so a long walk or a flash does not freeze it.
 */
#include "window_inspector/window_queries.h"

#include <psapi.h>

#include <string>

#include "framework/forms/form.h"

namespace corvala {

Text WindowClassName(HWND window) {
  char buffer[50] = {};
  // Names longer than the buffer are cut to 49 bytes; got is the byte count without the null, and
  // 0 on failure gives an empty text.
  const int got = GetClassNameA(window, buffer, sizeof(buffer));
  return got > 0 ? Text(buffer, static_cast<size_t>(got)) : Text();
}

Text WindowTitle(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return Text();
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(window, buffer.data(), length + 1);
  // The length asked first may exceed what is copied, so the text is cut to the bytes actually
  // returned, leaving no trailing nulls.
  buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return buffer;
}

WindowBox WindowBounds(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return WindowBox{};
  return WindowBox{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

POINT CursorInWindow(HWND window) {
  POINT cursor{};
  GetCursorPos(&cursor);
  const WindowBox box = WindowBounds(window);
  // Relative to the outer rectangle, frame included: cursor (500,300) on a window at (450,280)
  // gives (50,20).
  return POINT{cursor.x - box.left, cursor.y - box.top};
}

POINT PositionInParent(HWND window) {
  const WindowBox box = WindowBounds(window);
  POINT corner{box.left, box.top};
  HWND parent = GetAncestor(window, GA_PARENT);
  // Only a child whose parent is not the desktop is mapped from screen to the parent's client
  // coordinates; others keep the screen corner.
  if ((WindowStyle(window) & WS_CHILD) && parent && parent != GetDesktopWindow()) {
    MapWindowPoints(HWND_DESKTOP, parent, &corner, 1);
  }
  return corner;
}

uint32_t WindowStyle(HWND window) { return static_cast<uint32_t>(GetWindowLongA(window, GWL_STYLE)); }

Text ProcessImagePath(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid < 1) return Text();
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) {
    forms::PumpPendingMessages();
    return Text();
  }
  // Only the first handle, the main module, is read; needed below one handle's size means none was
  // written.
  HMODULE modules[256 / sizeof(HMODULE)] = {};
  DWORD needed = 0;
  Text path;
  if (EnumProcessModulesEx(process, modules, sizeof(modules), &needed, LIST_MODULES_ALL) &&
      needed >= sizeof(HMODULE)) {
    char buffer[256] = {};
    const DWORD got = GetModuleFileNameExA(process, modules[0], buffer, sizeof(buffer));
    path.assign(buffer, got);
    for (size_t at = path.find("\\??\\"); at != Text::npos; at = path.find("\\??\\")) {
      path.erase(at, 4);
    }
    forms::PumpPendingMessages();
  }
  CloseHandle(process);
  forms::PumpPendingMessages();
  return path;
}

namespace {

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

}  // namespace

std::vector<HWND> ListChildWindows(HWND window) {
  std::vector<HWND> children;
  // EnumChildWindows with no parent would list the top-level windows, so a null window gives an
  // empty list; the callback's TRUE keeps it going through all descendants.
  if (window) EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

bool IsWindowTopmost(HWND window) {
  return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == WS_EX_TOPMOST;
}

bool IsWindowDisabled(HWND window) { return !IsWindowEnabled(window); }

bool BringWindowToTopWithoutWaiting(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_ASYNCWINDOWPOS) != FALSE;
}

void ActivateWindowWithoutWaiting(HWND window) {
  // The target's thread takes the three requests in this order once it
  // answers; the foreground itself changes at once.
  ShowWindowAsync(window, SW_RESTORE);
  SetForegroundWindow(window);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_ASYNCWINDOWPOS);
}

void SetWindowAlpha(HWND window, int alpha) {
  const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
  if (alpha >= 255) {
    // Opaque again: the layering goes, every other bit stays.
    SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    SetWindowLongA(window, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
    return;
  }
  // The layered bit goes on first, since the alpha is taken only by a layered window; a negative
  // alpha is clamped to 0, fully transparent.
  SetWindowLongA(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
  SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha < 0 ? 0 : alpha), LWA_ALPHA);
}

void RefreshUserSettings() {
  wchar_t system[MAX_PATH] = {};
  const UINT got = GetSystemDirectoryW(system, MAX_PATH);
  // A result of MAX_PATH or more means the folder did not fit, so nothing is started.
  if (got == 0 || got >= MAX_PATH) return;
  const std::wstring program = std::wstring(system) + L"\\rundll32.exe";
  std::wstring line = L"\"" + program + L"\" USER32.DLL,UpdatePerUserSystemParameters";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION info{};
  if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &info)) {
    // Both handles are closed at once: the program runs on unwatched.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
}

void PumpIfInput() {
  if (GetInputState()) forms::PumpPendingMessages();
}

void PumpingWait(unsigned ms) {
  HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
  if (!timer) return;
  LARGE_INTEGER due{};
  // Negative means relative time in 100 ns steps: 100 ms gives -1,000,000.
  due.QuadPart = -10000LL * static_cast<LONGLONG>(ms);
  if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    for (;;) {
      // WAIT_OBJECT_0 + 1 means messages arrived: they are handled and the wait resumes; the timer
      // or a failure ends it.
      const DWORD woke = MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT);
      if (woke == WAIT_OBJECT_0 + 1) {
        forms::PumpPendingMessages();
        continue;
      }
      break;
    }
  }
  CloseHandle(timer);
}

void FlashWindowFrame(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // Corners off the screen are clamped: a window at (-8,-8) is framed from (0,0).
  if (rect.left < 0) rect.left = 0;
  if (rect.top < 0) rect.top = 0;
  HWND desktop = GetDesktopWindow();
  HDC dc = GetWindowDC(desktop);
  if (!dc) return;
  // With the inverting mix, drawing the same rectangle twice restores the pixels it covered.
  const int oldMode = SetROP2(dc, R2_NOTXORPEN);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  PumpingWait(100);
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SetROP2(dc, oldMode);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  ReleaseDC(desktop, dc);
}

void MarkWindowPosition(HWND window) {
  for (int i = 0; i < 5; ++i) {
    FlashWindowFrame(window);
    PumpingWait(100);
  }
  RefreshUserSettings();
}

HWND WindowUnderCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  return WindowFromPoint(cursor);
}

}  // namespace corvala
