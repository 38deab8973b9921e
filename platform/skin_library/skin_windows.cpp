#include "platform/skin_library/skin_windows.h"

#include <windows.h>

namespace skinh {
namespace {

// The window procedure a skinned window had before us; its presence also
// marks a window as skinned, so no window is skinned twice.
const wchar_t kPreviousProcProperty[] = L"CorvalaSkinPreviousProc";

struct SkinWindowsState {
  HHOOK hook;
  DWORD thread;
  HBRUSH background;
  HBRUSH frame;
  SkinColours colours;
  uint32_t windowsSkinned;
};

// Zero-initialised data only: nothing runs static constructors in this DLL.
constinit SkinWindowsState g_skin{};

void PaintSkin(HWND window, HDC dc) {
  RECT client;
  if (!GetClientRect(window, &client)) return;
  FillRect(dc, &client, g_skin.background);
  FrameRect(dc, &client, g_skin.frame);
}

LRESULT SkinnedWindowProc(bool unicode, HWND window, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT CALLBACK SkinnedWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return SkinnedWindowProc(true, window, message, wparam, lparam);
}

LRESULT CALLBACK SkinnedWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return SkinnedWindowProc(false, window, message, wparam, lparam);
}

WNDPROC OurProc(bool unicode) { return unicode ? SkinnedWindowProcW : SkinnedWindowProcA; }

// Puts the previous procedure back when ours is still the outermost one;
// otherwise someone subclassed after us and unlinking would cut them off.
bool Unsubclass(HWND window, bool unicode) {
  const auto previous = reinterpret_cast<LONG_PTR>(GetPropW(window, kPreviousProcProperty));
  if (previous == 0) return true;
  const LONG_PTR current = unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                   : GetWindowLongPtrA(window, GWLP_WNDPROC);
  if (current != reinterpret_cast<LONG_PTR>(OurProc(unicode))) return false;
  if (unicode) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, previous);
  } else {
    SetWindowLongPtrA(window, GWLP_WNDPROC, previous);
  }
  RemovePropW(window, kPreviousProcProperty);
  return true;
}

LRESULT SkinnedWindowProc(bool unicode, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kPreviousProcProperty));
  if (previous == nullptr) {
    return unicode ? DefWindowProcW(window, message, wparam, lparam)
                   : DefWindowProcA(window, message, wparam, lparam);
  }
  LRESULT answer = unicode ? CallWindowProcW(previous, window, message, wparam, lparam)
                           : CallWindowProcA(previous, window, message, wparam, lparam);
  if (message == WM_ERASEBKGND && answer == 0 && wparam != 0) {
    // The window's own procedure left the background alone.
    PaintSkin(window, reinterpret_cast<HDC>(wparam));
    answer = 1;
  } else if (message == WM_NCDESTROY) {
    if (!Unsubclass(window, unicode)) RemovePropW(window, kPreviousProcProperty);
  }
  return answer;
}

bool WantsSkin(HWND window, LONG_PTR style, HWND parent) {
  if ((style & WS_CHILD) != 0 || parent == HWND_MESSAGE) return false;
  if (GetPropW(window, kPreviousProcProperty) != nullptr) return false;
  if (GetClassLongPtrW(window, GCLP_HBRBACKGROUND) != 0) return false;
  return GetClassLongPtrW(window, GCLP_HMODULE) ==
         reinterpret_cast<ULONG_PTR>(GetModuleHandleW(nullptr));
}

void SkinWindow(HWND window) {
  const bool unicode = IsWindowUnicode(window) != FALSE;
  const LONG_PTR previous = unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC)
                                    : GetWindowLongPtrA(window, GWLP_WNDPROC);
  if (previous == 0) return;
  if (!SetPropW(window, kPreviousProcProperty, reinterpret_cast<HANDLE>(previous))) return;
  const auto ours = reinterpret_cast<LONG_PTR>(OurProc(unicode));
  const LONG_PTR replaced = unicode ? SetWindowLongPtrW(window, GWLP_WNDPROC, ours)
                                    : SetWindowLongPtrA(window, GWLP_WNDPROC, ours);
  if (replaced == 0) {
    RemovePropW(window, kPreviousProcProperty);
    return;
  }
  ++g_skin.windowsSkinned;
}

LRESULT CALLBACK SkinCbtProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND && lparam != 0) {
    // The A and W forms of the record lay out these two fields alike.
    const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs;
    const auto window = reinterpret_cast<HWND>(wparam);
    if (create != nullptr && WantsSkin(window, create->style, create->hwndParent)) {
      SkinWindow(window);
    }
  }
  return CallNextHookEx(g_skin.hook, code, wparam, lparam);
}

BOOL CALLBACK SkinExistingWindow(HWND window, LPARAM) {
  // Enumeration yields top-level windows only, never message-only ones.
  if (WantsSkin(window, GetWindowLongPtrW(window, GWL_STYLE), nullptr)) {
    SkinWindow(window);
  }
  return TRUE;
}

BOOL CALLBACK RestoreWindow(HWND window, LPARAM) {
  if (GetPropW(window, kPreviousProcProperty) != nullptr) {
    Unsubclass(window, IsWindowUnicode(window) != FALSE);
  }
  return TRUE;
}

}  // namespace

bool StartSkinning(const SkinColours& colours) {
  if (g_skin.hook != nullptr) return true;
  HBRUSH background = CreateSolidBrush(colours.background);
  HBRUSH frame = CreateSolidBrush(colours.frame);
  // The module handle stays 0: the hook is for this thread only, and a DLL
  // mapped from memory has no module the system knows.
  HHOOK hook = (background && frame)
                   ? SetWindowsHookExW(WH_CBT, SkinCbtProc, nullptr, GetCurrentThreadId())
                   : nullptr;
  if (hook == nullptr) {
    if (background) DeleteObject(background);
    if (frame) DeleteObject(frame);
    return false;
  }
  g_skin.hook = hook;
  g_skin.thread = GetCurrentThreadId();
  g_skin.background = background;
  g_skin.frame = frame;
  g_skin.colours = colours;
  // The tool attaches from its main window's creation, so that window is
  // already there and the hook would never see it.
  EnumThreadWindows(g_skin.thread, SkinExistingWindow, 0);
  return true;
}

void StopSkinning() {
  if (g_skin.hook == nullptr) return;
  UnhookWindowsHookEx(g_skin.hook);
  EnumThreadWindows(g_skin.thread, RestoreWindow, 0);
  DeleteObject(g_skin.background);
  DeleteObject(g_skin.frame);
  g_skin.hook = nullptr;
  g_skin.background = nullptr;
  g_skin.frame = nullptr;
}

bool SkinningStarted() { return g_skin.hook != nullptr; }
SkinColours SkinningColours() { return g_skin.colours; }
uint32_t WindowsSkinned() { return g_skin.windowsSkinned; }

}  // namespace skinh
