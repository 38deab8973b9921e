// The host window's messages and the engine calls they become.
#include <gtest/gtest.h>

#include <algorithm>

#include "launcher/web_view/web_view_host.h"
#include "tests/web_view/recording_engine.h"
#include "tests/web_view/test_windows.h"

namespace corvala::web_view::testing {
namespace {

LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class HostMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
    SetFocus(windows.host());
    POINT origin{0, 0};
    ClientToScreen(windows.host(), &origin);
    screenOrigin = origin;
    engine.TakeCalls();
    windows.TakeOwnMessages();
  }
  void TearDown() override { host.DestroyView(); }

  // Sends the message; true when the host handled it (answer 0, nothing
  // reached the window's own procedure).
  bool Handled(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = SendMessageW(windows.host(), message, wParam, lParam);
    std::vector<UINT> own = windows.TakeOwnMessages();
    bool reached = std::find(own.begin(), own.end(), message) != own.end();
    if (result == kOwnProcedureResult) {
      EXPECT_TRUE(reached);
    }
    return result == 0 && !reached;
  }

  RecordingEngine engine;
  TestHostWindows windows;
  WebViewHost host;
  POINT screenOrigin{};
};

struct MessageCase {
  const char* what;
  UINT message;
  WPARAM wParam;
  // In client co-ordinates; `screen` turns them into screen ones first.
  int x, y;
  LPARAM lParam;  // used when x and y are not the point
  bool point;
  bool screen;
  std::string call;  // the one engine call the message becomes
};

TEST_F(HostMessagesTest, InputMessagesBecomeEngineEventsWithTheirFlags) {
  const MessageCase cases[] = {
      // Bit 30 (down before) and bit 24 (extended) of lParam are bits 14
      // and 8 of its high word.
      {"key down", WM_KEYDOWN, 'A', 0, 0, 0x41000001, false, false, Call("wkeFireKeyDownEvent", 65, 0x4100, 0)},
      {"key up", WM_KEYUP, 'A', 0, 0, static_cast<LPARAM>(0xC01E0001u), false, false,
       Call("wkeFireKeyUpEvent", 65, 0x4000, 0)},
      {"character", WM_CHAR, 'x', 0, 0, 0x002D0001, false, false, Call("wkeFireKeyPressEvent", 120, 0, 0)},
      // Left of and above the window: negative; the X button bit is dropped.
      {"mouse move", WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL | MK_XBUTTON1, -5, -7, 0, true, false,
       Call("wkeFireMouseEvent", WM_MOUSEMOVE, -5, -7, MK_LBUTTON | MK_CONTROL)},
      {"right button up", WM_RBUTTONUP, MK_SHIFT, 3, 4, 0, true, false,
       Call("wkeFireMouseEvent", WM_RBUTTONUP, 3, 4, MK_SHIFT)},
      {"middle double click", WM_MBUTTONDBLCLK, MK_MBUTTON, 30, 40, 0, true, false,
       Call("wkeFireMouseEvent", WM_MBUTTONDBLCLK, 30, 40, MK_MBUTTON)},
      {"context menu at a point", WM_CONTEXTMENU, 0x1234, 30, 40, 0, true, true,
       Call("wkeFireContextMenuEvent", 30, 40, 0x1234)},
      {"context menu from the keyboard", WM_CONTEXTMENU, 0x1234, -1, -1, 0, true, false,
       Call("wkeFireContextMenuEvent", -1, -1, 0x1234)},
      {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT | MK_MBUTTON | MK_XBUTTON2, static_cast<WORD>(-120)), 5, 6, 0,
       true, true, Call("wkeFireMouseWheelEvent", 5, 6, -120, MK_SHIFT | MK_MBUTTON)},
  };
  for (const MessageCase& c : cases) {
    for (bool engineTakesIt : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (engineTakesIt ? " (taken)" : " (declined)"));
      engine.fireResult = engineTakesIt;
      LPARAM lParam = c.lParam;
      if (c.point) {
        int x = c.screen ? c.x + screenOrigin.x : c.x;
        int y = c.screen ? c.y + screenOrigin.y : c.y;
        lParam = Point(x, y);
      }
      // A declined event goes on to the window's own procedure.
      EXPECT_EQ(Handled(c.message, c.wParam, lParam), engineTakesIt);
      EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{c.call});
    }
  }
}

TEST_F(HostMessagesTest, FocusSizeAndPaintMessagesAreAlwaysHandled) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"focus", WM_SETFOCUS, 0, 0, {Call("wkeSetFocus")}},
      {"focus lost", WM_KILLFOCUS, 0, 0, {Call("wkeKillFocus")}},
      {"size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200), {Call("wkeResize", 300, 200)}},
      // The repaint request sizes the view to the client area, then the
      // renderer asks whether there is anything new.
      {"repaint request", kRepaintRequest, 0, 0, {Call("wkeResize", 320, 240), Call("wkeIsDirty")}},
      {"paint", WM_PAINT, 0, 0, {}},
      {"input method", WM_IME_STARTCOMPOSITION, 0, 0, {Call("wkeGetCaretRect")}},
  };
  engine.fireResult = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Handled(c.message, c.wParam, c.lParam));
    EXPECT_EQ(engine.TakeCalls(), c.calls);
  }
}

TEST_F(HostMessagesTest, OtherMessagesGoToTheWindowsOwnProcedure) {
  EXPECT_EQ(SendMessageW(windows.host(), WM_USER + 50, 0, 0), kOwnProcedureResult);
  EXPECT_TRUE(engine.TakeCalls().empty());
}

TEST_F(HostMessagesTest, ButtonPressTakesTheCaptureAndReleaseGivesItBack) {
  ReleaseCapture();
  SendMessageW(windows.host(), WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10));
  EXPECT_EQ(GetCapture(), windows.host());
  EXPECT_EQ(GetFocus(), windows.host());
  // A double click neither takes nor gives back the capture.
  SendMessageW(windows.host(), WM_LBUTTONDBLCLK, MK_LBUTTON, Point(10, 10));
  EXPECT_EQ(GetCapture(), windows.host());
  // During the drag, places outside the window still reach the engine.
  engine.TakeCalls();
  SendMessageW(windows.host(), WM_MOUSEMOVE, MK_LBUTTON, Point(-40, -3));
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeFireMouseEvent", WM_MOUSEMOVE, -40, -3, MK_LBUTTON)});
  SendMessageW(windows.host(), WM_LBUTTONUP, 0, Point(-40, -3));
  EXPECT_EQ(GetCapture(), nullptr);

  ReleaseCapture();
  SendMessageW(windows.host(), WM_RBUTTONDBLCLK, MK_RBUTTON, Point(10, 10));
  EXPECT_EQ(GetCapture(), nullptr);
}

// A window that runs the thread's queued messages when it loses the focus,
// as the launcher does when a tool's hello comes in while the focus moves.
LRESULT CALLBACK PumpingWhenFocusGoes(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KILLFOCUS) {
    MSG queued;
    while (PeekMessageW(&queued, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&queued);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(HostMessagesTest, APressReachesTheEngineBeforeWhatRunsWhileTheFocusMoves) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &PumpingWhenFocusGoes;
  windowClass.lpszClassName = L"WebViewTestPumpingWindow";
  RegisterClassW(&windowClass);
  HWND other = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 200, 150, 20, 20,
                               windows.frame(), nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetFocus(other);
  engine.TakeCalls();
  // The click's release is queued already when its press is handled.
  PostMessageW(windows.host(), WM_LBUTTONUP, 0, Point(10, 10));
  SendMessageW(windows.host(), WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10));
  std::vector<std::string> mouse;
  for (const std::string& call : engine.TakeCalls()) {
    if (call.rfind("wkeFireMouseEvent", 0) == 0) mouse.push_back(call);
  }
  const std::vector<std::string> expected{Call("wkeFireMouseEvent", WM_LBUTTONDOWN, 10, 10, MK_LBUTTON),
                                          Call("wkeFireMouseEvent", WM_LBUTTONUP, 10, 10, 0)};
  EXPECT_EQ(mouse, expected);
  EXPECT_EQ(GetFocus(), windows.host());
  // The release gave the capture back, though it came before the press was
  // over.
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(other);
}

TEST_F(HostMessagesTest, InputMethodCandidatesGoBelowTheCaret) {
  engine.caret = {40, 50, 2, 16};
  SendMessageW(windows.host(), WM_IME_STARTCOMPOSITION, 0, 0);
  HIMC context = ImmGetContext(windows.host());
  if (!context) GTEST_SKIP() << "no input method context on this system";
  CANDIDATEFORM form{};
  BOOL got = ImmGetCandidateWindow(context, 0, &form);
  ImmReleaseContext(windows.host(), context);
  ASSERT_TRUE(got);
  EXPECT_EQ(form.dwStyle, static_cast<DWORD>(CFS_EXCLUDE));
  EXPECT_EQ(form.ptCurrentPos.x, 40);
  EXPECT_EQ(form.ptCurrentPos.y, 66);
  EXPECT_EQ(form.rcArea.left, 40);
  EXPECT_EQ(form.rcArea.top, 50);
  EXPECT_EQ(form.rcArea.right, 42);
  EXPECT_EQ(form.rcArea.bottom, 66);
}

}  // namespace
}  // namespace corvala::web_view::testing
