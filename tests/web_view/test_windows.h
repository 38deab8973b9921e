#pragma once
// Windows for the web view tests: a frame window with one child window that
// serves as the view's host window. The child's own procedure writes down
// every message that reaches it, which is every message the view host
// passes on.
#include <windows.h>

#include <vector>

namespace corvala::web_view::testing {

// What the host window's own procedure answers, to tell a passed-on message
// from one the view host handled (which answers 0).
constexpr LRESULT kOwnProcedureResult = 77;

// Wine without a window manager waits about two seconds for every visible
// top-level window that goes, so frames with their hosts are kept for the
// next test instead of destroyed; a top-level host window is not kept.
class TestHostWindows {
 public:
  // The frame at `left`,`top`; the host at 10,20 inside it.
  TestHostWindows(int left = 50, int top = 60, int width = 320, int height = 240, bool topLevelHost = false);
  ~TestHostWindows();
  TestHostWindows(const TestHostWindows&) = delete;
  TestHostWindows& operator=(const TestHostWindows&) = delete;

  HWND frame() const { return frame_; }
  HWND host() const { return host_; }
  // Messages that reached the host window's own procedure since the last call.
  std::vector<UINT> TakeOwnMessages();

  static WNDPROC OwnProcedure();

 private:
  bool pooled_ = false;
  HWND frame_ = nullptr;
  HWND host_ = nullptr;
};

}  // namespace corvala::web_view::testing
