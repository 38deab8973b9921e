// Creating and destroying a view on a host window, and the render loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/web_view/d3d9_page_renderer.h"
#include "launcher/web_view/gpu_present_support.h"
#include "launcher/web_view/web_view_host.h"
#include "tests/web_view/recording_engine.h"
#include "tests/web_view/test_windows.h"

namespace corvala::web_view::testing {
namespace {

// Reads the window's current procedure, which shows whether the host's subclass is in place or the
// window's own procedure is back.
WNDPROC ProcedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)); }

size_t Count(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

// Pumps this thread's messages until `done` or about five seconds passed.
template <typename Done>
bool PumpUntil(Done done) {
  // Each round first drains the queue, with translation, then checks `done`, so a condition met by
  // a handler in that round ends the wait at once; `done` is checked once more after the last
  // sleep.
  for (int i = 0; i < 500; ++i) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

// Dispatches without translating for ms / 10 rounds: 200 gives 20 rounds of about 10 ms, and less
// than 10 pumps nothing.
void PumpFor(int ms) {
  for (int i = 0; i < ms / 10; ++i) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
}

// CreateView calls the engine in this order: create, attach the host window, switch transparency
// off. It then puts HostWindowProc in place and stores the host under kHostProperty.
TEST(HostLifecycleTest, CreateViewSetsUpTheViewInOrder) {
  RecordingEngine engine;
  TestHostWindows windows;
  WebViewHost host;
  EXPECT_FALSE(host.HasCallbackThunks());
  ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
  EXPECT_EQ(engine.TakeCalls(),
            (std::vector<std::string>{Call("wkeCreateWebView"), Call("wkeSetHostWindow"), Call("wkeSetTransparent", 0)}));
  EXPECT_EQ(host.GetView(), RecordingEngine::FakeView());
  EXPECT_EQ(host.GetHostWindow(), windows.host());
  EXPECT_TRUE(host.HasCallbackThunks());
  EXPECT_EQ(ProcedureOf(windows.host()), &HostWindowProc);
  EXPECT_EQ(GetPropA(windows.host(), kHostProperty), &host);
  EXPECT_EQ(host.renderer().Mode(), kRenderModeGdi);
  // No engine call reached a view that was already destroyed.
  EXPECT_EQ(engine.callsOnDeadView, 0);
}

// A second CreateView returns true but calls nothing: the renderer and the first host window stay,
// and the other window keeps its own procedure.
TEST(HostLifecycleTest, CreateViewOnAHostWithAViewChangesNothing) {
  RecordingEngine engine;
  TestHostWindows windows;
  TestHostWindows other;
  WebViewHost host;
  ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
  engine.TakeCalls();
  const PageRenderer* renderer = &host.renderer();
  EXPECT_TRUE(host.CreateView(other.host(), kRenderModeDirect2D));
  EXPECT_TRUE(engine.TakeCalls().empty());
  EXPECT_EQ(&host.renderer(), renderer);
  EXPECT_EQ(host.GetHostWindow(), windows.host());
  EXPECT_EQ(ProcedureOf(other.host()), TestHostWindows::OwnProcedure());
}

// A null handle and a handle of no window both fail before any engine call, and no thunks are
// made.
TEST(HostLifecycleTest, CreateViewOnNoWindowFailsBeforeAnything) {
  RecordingEngine engine;
  WebViewHost host;
  EXPECT_FALSE(host.CreateView(nullptr));
  EXPECT_FALSE(host.CreateView(reinterpret_cast<HWND>(static_cast<uintptr_t>(0xDEAD0))));
  EXPECT_TRUE(engine.TakeCalls().empty());
  EXPECT_FALSE(host.HasCallbackThunks());
  EXPECT_EQ(host.GetHostWindow(), nullptr);
}

// After a failed create the host still holds the window, but no renderer runs and the procedure
// was never replaced. DestroyView must leave that procedure alone, destroy no view, and clear the
// window so that a retry can succeed.
TEST(HostLifecycleTest, AFailedCreateViewLeavesTheWindowItsProcedureThroughDestroyView) {
  RecordingEngine engine;
  engine.createFails = true;
  TestHostWindows windows;
  WebViewHost host;
  EXPECT_FALSE(host.CreateView(windows.host()));
  EXPECT_EQ(host.GetView(), nullptr);
  EXPECT_EQ(host.GetHostWindow(), windows.host());
  EXPECT_EQ(host.renderer().Mode(), kRenderModeNone);
  EXPECT_EQ(ProcedureOf(windows.host()), TestHostWindows::OwnProcedure());
  host.DestroyView();
  EXPECT_EQ(ProcedureOf(windows.host()), TestHostWindows::OwnProcedure());
  // A message the host does not handle still gets the own procedure's answer.
  EXPECT_EQ(SendMessageW(windows.host(), WM_USER + 50, 0, 0), kOwnProcedureResult);
  EXPECT_EQ(host.GetHostWindow(), nullptr);
  EXPECT_EQ(Count(engine.TakeCalls(), Call("wkeDestroyWebView")), 0u);

  // The host can try again.
  engine.createFails = false;
  EXPECT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
  EXPECT_EQ(ProcedureOf(windows.host()), &HostWindowProc);
}

TEST(HostLifecycleTest, DestroyViewUndoesCreateViewOnceAndAllowsAnother) {
  RecordingEngine engine;
  TestHostWindows windows;
  WebViewHost host;
  ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
  engine.TakeCalls();
  host.DestroyView();
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeDestroyWebView")});
  EXPECT_EQ(ProcedureOf(windows.host()), TestHostWindows::OwnProcedure());
  EXPECT_EQ(host.GetView(), nullptr);
  EXPECT_EQ(host.GetHostWindow(), nullptr);
  EXPECT_FALSE(host.HasCallbackThunks());
  // A second DestroyView makes no engine call.
  host.DestroyView();
  EXPECT_TRUE(engine.TakeCalls().empty());

  ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
  EXPECT_EQ(ProcedureOf(windows.host()), &HostWindowProc);
  EXPECT_TRUE(host.HasCallbackThunks());
}

TEST(HostLifecycleTest, TheDestructorDestroysTheView) {
  RecordingEngine engine;
  TestHostWindows windows;
  {
    WebViewHost host;
    ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
    engine.TakeCalls();
  }
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeDestroyWebView")});
  EXPECT_EQ(ProcedureOf(windows.host()), TestHostWindows::OwnProcedure());
}

// A transparent view turns transparency on once, registers the paint-updated callback once with
// the host window as its user data, and gives the window the layered style.
TEST(HostLifecycleTest, TransparentViewsUseALayeredWindowAndThePaintNotification) {
  RecordingEngine engine;
  TestHostWindows windows(50, 60, 320, 240, true);
  WebViewHost host;
  ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi, true));
  std::vector<std::string> calls = engine.TakeCalls();
  EXPECT_EQ(Count(calls, Call("wkeSetTransparent", 1)), 1u);
  EXPECT_EQ(Count(calls, Call("wkeOnPaintUpdated")), 1u);
  EXPECT_NE(GetWindowLongW(windows.host(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(engine.userData[kPaintUpdatedCallback], windows.host());
  EXPECT_NE(engine.callbacks[kPaintUpdatedCallback], nullptr);
}

TEST(HostLifecycleTest, ARendererThatCannotStartFallsBackToGdi) {
  // Whatever this system's Direct3D 9 can do, the view ends with a working
  // renderer: Direct3D 9 when it started, GDI otherwise. (A window of its
  // own: Direct3D leaves its mark on a window that later tests would reuse.)
  RecordingEngine engine;
  TestHostWindows windows(50, 60, 320, 240, true);
  WebViewHost host;
  ASSERT_TRUE(host.CreateView(windows.host()));
  RenderMode mode = host.renderer().Mode();
  EXPECT_TRUE(mode == kRenderModeDirect3D9 || mode == kRenderModeGdi) << mode;
  // Whether d3d9.dll loads decides which outcome is allowed: without it only GDI can result.
  HMODULE d3d9 = LoadLibraryA("d3d9.dll");
  if (!d3d9) {
    EXPECT_EQ(mode, kRenderModeGdi);
  }
  if (d3d9) FreeLibrary(d3d9);
}

TEST(HostLifecycleTest, UnderWineAChildHostGetsGdiWhateverModeIsAsked) {
  // Wine keeps what a GPU device presents into a child window off the
  // screen, though every call succeeds: the view would stay blank.
  if (!RunsUnderWine()) GTEST_SKIP() << "only Wine hides a child window's presents";
  for (RenderMode mode : {kRenderModeDirect3D9, kRenderModeDirect2D}) {
    RecordingEngine engine;
    TestHostWindows windows;
    WebViewHost host;
    ASSERT_TRUE(host.CreateView(windows.host(), mode));
    EXPECT_EQ(host.renderer().Mode(), kRenderModeGdi) << mode;
    host.DestroyView();
  }
  TestHostWindows topLevel(50, 60, 320, 240, true);
  // A top-level window reports that GPU presents reach it even under Wine, so only child hosts
  // fall back.
  EXPECT_TRUE(GpuPresentReachesWindow(topLevel.host()));
}

// The recording engine clears `dirty` when it is painted, so the pump ends once the render loop's
// request has led to a paint.
TEST(HostLifecycleTest, TheRenderLoopAsksForAPaintWhenTheEngineHasNewContent) {
  RecordingEngine engine;
  TestHostWindows windows;
  WebViewHost host;
  ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
  engine.TakeCalls();
  engine.dirty = true;
  ASSERT_TRUE(PumpUntil([&] { return !engine.dirty; }));
  std::vector<std::string> calls = engine.TakeCalls();
  // The system moves the pointer over a new window when it lies there (an
  // earlier test may have left it so): that mouse event is not the loop's.
  std::erase_if(calls, [](const std::string& call) { return call.rfind("wkeFireMouseEvent", 0) == 0; });
  // The repaint request first sizes the view to the 320 by 240 client area, then asks whether
  // anything is new, and paints only because the answer was yes.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], Call("wkeResize", 320, 240));
  EXPECT_EQ(calls[1], Call("wkeIsDirty"));
  EXPECT_EQ(calls[2], Call("wkePaint2", 0));
}

TEST(HostLifecycleTest, AMinimisedHostWindowIsNotPaintedUntilRestored) {
  RecordingEngine engine;
  TestHostWindows windows(50, 60, 320, 240, true);
  WebViewHost host;
  ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
  ShowWindow(windows.host(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(windows.host()));
  engine.TakeCalls();
  // renderThreadPolls counts the loop's queries; an unchanged count shows that nothing was asked
  // while the window was minimised.
  int polls = engine.renderThreadPolls;
  engine.dirty = true;
  // The loop keeps going (it would answer a restore at once) without asking
  // the engine anything while the window is minimised.
  PumpFor(200);
  EXPECT_EQ(Count(engine.TakeCalls(), Call("wkePaint2", 0)), 0u);
  EXPECT_EQ(engine.renderThreadPolls, polls);
  ShowWindow(windows.host(), SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return !engine.dirty; }));
}

TEST(HostLifecycleTest, DestroyViewWaitsForABusyRenderLoopWithoutDeadlockOrLateEngineCalls) {
  // The engine reports new content all the time, so the render loop is
  // always either polling or inside its repaint request to this thread when
  // the view goes.
  RecordingEngine engine;
  TestHostWindows windows;
  // Twenty rounds, with sleeps of 0 to 3 ms, vary the moment DestroyView arrives within the loop's
  // poll and repaint cycle.
  for (int round = 0; round < 20; ++round) {
    WebViewHost host;
    ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
    engine.dirty = true;
    // Keep the engine dirty after every paint.
    for (int i = 0; i < 3; ++i) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      engine.dirty = true;
      Sleep(round % 4);
    }
    host.DestroyView();
    // Calls counted just after DestroyView must stay the same after 30 ms and be zero, so the loop
    // ended before returning and made no late call.
    int late = engine.callsOnDeadView;
    Sleep(30);
    EXPECT_EQ(engine.callsOnDeadView, late) << "round " << round;
    EXPECT_EQ(late, 0) << "round " << round;
  }
}

// Mode 1 gives Direct2D, 2 gives Direct3D 9, and any other value, such as 0, -1 or 7, gives GDI.
TEST(PageRendererTest, TheModeChoosesTheRenderer) {
  EXPECT_EQ(CreatePageRenderer(0)->Mode(), kRenderModeGdi);
  EXPECT_EQ(CreatePageRenderer(7)->Mode(), kRenderModeGdi);
  EXPECT_EQ(CreatePageRenderer(-1)->Mode(), kRenderModeGdi);
  EXPECT_EQ(CreatePageRenderer(1)->Mode(), kRenderModeDirect2D);
  EXPECT_EQ(CreatePageRenderer(2)->Mode(), kRenderModeDirect3D9);
  // A base PageRenderer refuses a null window.
  EXPECT_FALSE(PageRenderer().Init(nullptr));
}

TEST(PageRendererTest, GdiKeepsItsBufferForTheSameSizeAndPaintsOnlyNewContent) {
  RecordingEngine engine;
  TestHostWindows windows;
  auto renderer = CreatePageRenderer(kRenderModeGdi);
  ASSERT_TRUE(renderer->Init(windows.host()));
  wkeWebView view = RecordingEngine::FakeView();
  engine.viewAlive = true;

  // With nothing new, Paint only asks the engine and does not paint.
  engine.dirty = false;
  renderer->Paint(view);
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeIsDirty")});

  engine.dirty = true;
  renderer->Paint(view);
  void* first = engine.lastPaintBits;
  ASSERT_NE(first, nullptr);
  // 320 by 240 is the test window's client size, so the buffer is kept; at 200 by 100 a new one
  // replaces it.
  renderer->Resize(320, 240);
  engine.dirty = true;
  renderer->Paint(view);
  EXPECT_EQ(engine.lastPaintBits, first);
  renderer->Resize(200, 100);
  engine.dirty = true;
  renderer->Paint(view);
  EXPECT_NE(engine.lastPaintBits, first);
  // A second Destroy must be harmless.
  renderer->Destroy();
  renderer->Destroy();
}

TEST(PageRendererTest, Direct3D9QuadFollowsTheSize) {
  D3d9PageRenderer renderer;
  renderer.Resize(800, 600);
  renderer.Resize(640, 480);
  const auto& quad = renderer.quad();
  // The quad follows the last Resize: corners are shifted by -0.5, so a width of 640 spans x from
  // -0.5 to 639.5. Texture coordinates run from 0 to 1, and rhw is 1.
  EXPECT_FLOAT_EQ(quad[0].x, -0.5f);
  EXPECT_FLOAT_EQ(quad[0].y, -0.5f);
  EXPECT_FLOAT_EQ(quad[1].x, 639.5f);
  EXPECT_FLOAT_EQ(quad[2].y, 479.5f);
  EXPECT_FLOAT_EQ(quad[3].x, 639.5f);
  EXPECT_FLOAT_EQ(quad[3].y, 479.5f);
  EXPECT_FLOAT_EQ(quad[3].u, 1.0f);
  EXPECT_FLOAT_EQ(quad[3].v, 1.0f);
  EXPECT_FLOAT_EQ(quad[1].v, 0.0f);
  EXPECT_FLOAT_EQ(quad[2].u, 0.0f);
  EXPECT_FLOAT_EQ(quad[0].rhw, 1.0f);
}

}  // namespace
}  // namespace corvala::web_view::testing
