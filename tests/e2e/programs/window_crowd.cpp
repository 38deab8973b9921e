// Many top-level windows of one program, all of one class that the window
// inspector knows no picture for, so each of them takes the way of a
// window of an unknown kind: its own icon, its class's, its program's.
//   window_crowd [count]   (default 500)
// WM_APP + 1 to any of them with wParam milliseconds makes the program stop
// answering for that long, as a hung program does.
#include <windows.h>

#include <cstdlib>

namespace {

constexpr wchar_t kClass[] = L"QuenmoorCrowd";
constexpr UINT kHangMessage = WM_APP + 1;
constexpr int kDefaultCount = 500;

LRESULT CALLBACK CrowdProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kHangMessage: Sleep(static_cast<DWORD>(wParam)); return 0;
    case WM_CLOSE: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  int count = std::atoi(commandLine);
  if (count <= 0) count = kDefaultCount;
  WNDCLASSW type{};
  type.lpfnWndProc = CrowdProcedure;
  type.hInstance = instance;
  type.lpszClassName = kClass;
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&type);
  for (int i = 0; i < count; ++i) {
    wchar_t title[32];
    wsprintfW(title, L"crowd %d", i + 1);
    // Small and tiled at the screen's bottom, out of the way of other tests.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClass, title,
                                  WS_POPUP, 10 + (i % 60) * 20, 700 + (i / 60) * 10, 16, 8,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
