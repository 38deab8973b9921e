/*
 * Creates the frame-and-host window pairs the web view tests draw into, and records every message
 * that reaches the host class's own procedure in one vector shared by all instances. The
 * constructor registers both window classes once. It then makes a lone top-level host, or takes a
 * pair from the file's free list and moves and repaints it, or creates a new pair. It clears the
 * recorded messages last. The destructor puts a pooled pair back on the free list after undoing
 * what a test may have changed on the host, and it destroys a top-level host. TakeOwnMessages
 * hands over the record and leaves it empty.
 */
#include "tests/web_view/test_windows.h"

namespace corvala::web_view::testing {
namespace {

// Shared by every TestHostWindows, so it holds only the messages received since the last
// constructor or TakeOwnMessages call.
std::vector<UINT> ownMessages;

// Each message is recorded before it is answered, so messages handed on to DefWindowProcW also
// appear in the record.
LRESULT CALLBACK HostOwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ownMessages.push_back(message);
  if (message == WM_USER + 50) return kOwnProcedureResult;
  // One range test covers every message numbered from WM_KEYFIRST to WM_MOUSELAST, keyboard and
  // mouse input included, so none of them gets default handling.
  if (message >= WM_KEYFIRST && message <= WM_MOUSELAST) return kOwnProcedureResult;
  if (message == WM_CONTEXTMENU) return kOwnProcedureResult;
  return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t kHostClass[] = L"CorvalaWebViewTestHost";
const wchar_t kFrameClass[] = L"CorvalaWebViewTestFrame";

// The flag is set before registering, so the body runs once per process and a failed
// RegisterClassW is not tried again.
void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSW host{};
  host.lpfnWndProc = HostOwnProc;
  host.hInstance = GetModuleHandleW(nullptr);
  host.lpszClassName = kHostClass;
  host.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  host.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
  RegisterClassW(&host);
  WNDCLASSW frame{};
  frame.lpfnWndProc = DefWindowProcW;
  frame.hInstance = GetModuleHandleW(nullptr);
  frame.lpszClassName = kFrameClass;
  frame.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&frame);
}

struct Pair {
  HWND frame;
  HWND host;
};
std::vector<Pair> freeWindows;

}  // namespace

TestHostWindows::TestHostWindows(int left, int top, int width, int height, bool topLevelHost) {
  RegisterClasses();
  if (topLevelHost) {
    host_ = CreateWindowExW(0, kHostClass, L"", WS_POPUP | WS_VISIBLE, left, top, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    return;
  }
  pooled_ = true;
  if (!freeWindows.empty()) {
    frame_ = freeWindows.back().frame;
    host_ = freeWindows.back().host;
    freeWindows.pop_back();
    // The frame is 20 wider and 40 taller than the host, which sits at 10,20 inside it; for the
    // default 320x240 host the frame is 340x280.
    SetWindowPos(frame_, HWND_TOP, left, top, width + 20, height + 40, SWP_NOACTIVATE);
    SetWindowPos(host_, nullptr, 10, 20, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Nothing of the last test's picture may stay on the screen.
    RedrawWindow(host_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  } else {
    frame_ = CreateWindowExW(0, kFrameClass, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, left, top, width + 20,
                             height + 40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    host_ = CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_VISIBLE, 10, 20, width, height, frame_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  }
  // Cleared after creation and repositioning, so messages those steps caused do not show up in
  // TakeOwnMessages.
  ownMessages.clear();
}

TestHostWindows::~TestHostWindows() {
  // Pooled pairs go back to freeWindows without being destroyed; only a top-level host (pooled_
  // false) falls through to DestroyWindow.
  if (pooled_ && frame_ && host_) {
    // As a new pair would be: its own procedure, no host named.
    SetWindowLongPtrW(host_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostOwnProc));
    RemovePropA(host_, "wkeEThis");
    SetWindowLongW(host_, GWL_EXSTYLE, 0);
    // Without this, the next test to receive the pair would start with its host still holding the
    // mouse capture.
    if (GetCapture() == host_) ReleaseCapture();
    freeWindows.push_back({frame_, host_});
    return;
  }
  if (host_) DestroyWindow(host_);
  if (frame_) DestroyWindow(frame_);
}

// Swapping leaves the shared record empty, so the next call returns only messages that arrived
// after this one.
std::vector<UINT> TestHostWindows::TakeOwnMessages() {
  std::vector<UINT> taken;
  taken.swap(ownMessages);
  return taken;
}

WNDPROC TestHostWindows::OwnProcedure() { return HostOwnProc; }

}  // namespace corvala::web_view::testing
