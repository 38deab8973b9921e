// A window of known shape for the window inspector's tests: a top-level
// window with a title and extended styles, a child edit, the four button
// kinds and a hidden child. WM_APP + 1 with wParam milliseconds makes it
// stop answering for that long, as a hung program does.
#include <windows.h>

namespace {

constexpr wchar_t kClass[] = L"QuenmoorTarget";
constexpr UINT kHangMessage = WM_APP + 1;

LRESULT CALLBACK TargetProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kHangMessage: Sleep(static_cast<DWORD>(wParam)); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

void Child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id, int y,
           int x = 10, int width = 120) {
  CreateWindowExW(0, className, text, WS_CHILD | style, x, y, width, 22, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                  nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSW type{};
  type.lpfnWndProc = TargetProcedure;
  type.hInstance = instance;
  type.lpszClassName = kClass;
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  RegisterClassW(&type);
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, kClass, L"检查目标窗口",
                                WS_POPUP | WS_CLIPCHILDREN, 800, 100, 300, 240, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return 1;
  // Created in Z order from the top down: each new child goes below.
  Child(window, L"EDIT", L"目标文字", WS_VISIBLE | WS_BORDER, 11, 10);
  Child(window, L"BUTTON", L"按钮", WS_VISIBLE | BS_PUSHBUTTON, 12, 40);
  Child(window, L"BUTTON", L"选择", WS_VISIBLE | BS_AUTOCHECKBOX, 13, 70);
  Child(window, L"BUTTON", L"单选", WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 100);
  Child(window, L"BUTTON", L"分组", WS_VISIBLE | BS_GROUPBOX, 15, 130);
  Child(window, L"STATIC", L"隐藏", 0, 16, 160);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
