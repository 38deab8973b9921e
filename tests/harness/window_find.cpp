/*
 * Finds windows of other processes by enumerating them. Top-level windows go through a TopSearch,
 * which filters them by process and visibility, and controls are found by walking every
 * descendant. Titles and control texts are compared as the GBK text that WindowTitle returns. The
 * waiting lookups retry inside WaitUntil, so the test thread keeps pumping while the other process
 * builds its windows.
 */
#include "tests/harness/window_find.h"

#include <algorithm>

#include "tests/harness/waiting.h"

namespace corvala::harness {
namespace {

// Carries the filter in and the matches out through the LPARAM of EnumWindows; found keeps the
// order in which the windows were enumerated.
struct TopSearch {
  DWORD pid;
  bool visibleOnly;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTop(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TopSearch*>(param);
  if (ProcessOfWindow(window) == search->pid && (!search->visibleOnly || IsWindowVisible(window))) {
    search->found.push_back(window);
  }
  // Returning TRUE keeps the enumeration going, so every matching window is collected, not just
  // the first.
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

}  // namespace

DWORD ProcessOfWindow(HWND window) {
  // pid starts at 0, so 0 comes back whenever the call leaves it unset.
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

std::vector<HWND> TopWindowsOfProcess(DWORD pid, bool visibleOnly) {
  TopSearch search{pid, visibleOnly, {}};
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindTopWindowOfProcess(DWORD pid) {
  auto windows = TopWindowsOfProcess(pid);
  return windows.empty() ? nullptr : windows.front();
}

HWND FindTopWindowOfProcess(DWORD pid, const Text& title) {
  for (HWND w : TopWindowsOfProcess(pid)) {
    if (WindowTitle(w) == title) return w;
  }
  return nullptr;
}

HWND WaitForWindowByTitle(const Text& title, unsigned timeoutMs, DWORD pid) {
  HWND found = nullptr;
  std::wstring wide = ToWide(title);
  // With a pid, the title is matched among that process's visible top-level windows. Without one,
  // FindWindowW searches all top-level windows, and a hidden hit is dropped so that the wait goes
  // on.
  WaitUntil([&] {
    if (pid != 0) {
      found = FindTopWindowOfProcess(pid, title);
    } else {
      found = FindWindowW(nullptr, wide.c_str());
      if (found && !IsWindowVisible(found)) found = nullptr;
    }
    return found != nullptr;
  }, timeoutMs);
  return found;
}

Text WindowTitle(HWND window) {
  // WM_GETTEXT with a time-out: a hung target must not hang the test.
  wchar_t buffer[4096];
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer),
                           SMTO_ABORTIFHUNG, 3000, &copied)) {
    return {};
  }
  // copied is clamped to 4095, so even an oversized count stays inside the buffer and leaves room
  // for the terminating zero.
  return FromWide(std::wstring(buffer, std::min<size_t>(copied, std::size(buffer) - 1)));
}

Text WindowClass(HWND window) {
  wchar_t buffer[256];
  int n = GetClassNameW(window, buffer, static_cast<int>(std::size(buffer)));
  // A failed call returns 0, which gives an empty text.
  return FromWide(std::wstring(buffer, n > 0 ? n : 0));
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND FindControl(HWND parent, int id) {
  for (HWND w : Descendants(parent)) {
    if (GetDlgCtrlID(w) == id) return w;
  }
  return nullptr;
}

HWND FindControlByText(HWND parent, const Text& text) {
  for (HWND w : Descendants(parent)) {
    if (WindowTitle(w) == text) return w;
  }
  return nullptr;
}

HWND WaitForModalBox(DWORD pid, const std::vector<HWND>& except, unsigned timeoutMs) {
  HWND found = nullptr;
  WaitUntil([&] {
    for (HWND w : TopWindowsOfProcess(pid)) {
      // The first visible top-level window of pid that is not listed in except becomes the box.
      // Any window that existed before the box appeared must be in except, or it is returned at
      // once.
      if (std::find(except.begin(), except.end(), w) == except.end()) {
        found = w;
        return true;
      }
    }
    return false;
  }, timeoutMs);
  return found;
}

bool PressButton(HWND box, const Text& buttonText) {
  HWND button = FindControlByText(box, buttonText);
  if (!button) return false;
  return PostMessageW(button, BM_CLICK, 0, 0) != 0;
}

}  // namespace corvala::harness
