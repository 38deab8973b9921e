#include "framework/forms/window.h"

namespace corvala::forms {

Window::~Window() {
  // Detach first: the derived parts of the object are already gone, so the
  // messages of the destruction must not reach them.
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

void Window::Destroy() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

bool RegisterWindowKind(const wchar_t* className, WNDPROC procedure, HCURSOR cursor,
                        UINT classStyle) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(ModuleInstance(), className, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = classStyle;
  wc.lpfnWndProc = procedure;
  wc.hInstance = ModuleInstance();
  wc.hCursor = cursor ? cursor : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512))  /* IDC_ARROW */;
  wc.lpszClassName = className;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace corvala::forms
