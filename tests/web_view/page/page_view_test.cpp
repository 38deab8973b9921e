// The real engine showing a navigation page in a host window: what a person
// sees, what a click on an entry calls, scripts and the snapshot. The page
// and wke.dll lie beside this program, as the launcher has them.
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/web_view/engine_start.h"
#include "launcher/web_view/text_conversions.h"
#include "launcher/web_view/web_view_host.h"
#include "tests/harness/paths.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/waiting.h"
#include "tests/web_view/test_windows.h"

namespace corvala::web_view::testing {
namespace {

using harness::Image;
using harness::Rgb;

// The page's style sheet: a 40-pixel header per group, 30-pixel entries.
constexpr uint32_t kHeaderColour = Rgb(0x2F, 0x40, 0x56);
constexpr uint32_t kEntryColour = Rgb(0x39, 0x3D, 0x49);
constexpr int kViewWidth = 240;
constexpr int kViewHeight = 400;
constexpr int kFirstEntryY = 55;     // "联系作者": 40 to 70
constexpr int kDraveshY = 275;       // second entry of the second group: 260 to 290
constexpr int kContentHeight = 630;  // three groups: 3 x 40 + 17 x 30
constexpr int kQuietX = 200;         // right of every text

std::vector<Text> clicked;
std::vector<std::wstring> clickedUtf16;

jsValue OnNavigationChild(jsExecState es) {
  const WkeApi& wke = Wke();
  const wchar_t* text = wke.wkeJSToTempStringW(es, wke.wkeJSParam(es, 0));
  clickedUtf16.push_back(text ? text : L"");
  clicked.push_back(WideCStringToText(text));
  return wke.wkeJSUndefined(es);
}

Text PagePath() { return FromWide(harness::TestBinDir() + L"\\插件\\Data\\index.html"); }

bool WithoutDirect3D9() { return std::getenv("CORVALA_EXPECT_NO_D3D9") != nullptr; }

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

class PageViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    engineStarted = StartWebEngine(EngineSettings{}, false);
    if (engineStarted) BindJsFunction("onclick_navigation_child", OnNavigationChild, 1);
  }

  void SetUp() override {
    ASSERT_TRUE(engineStarted) << "wke.dll is missing beside the test or lacks exports";
    clicked.clear();
    clickedUtf16.clear();
  }
  void TearDown() override { host.DestroyView(); }

  // Creates the view, loads the page and waits until the document is ready.
  void ShowPage(RenderMode mode) {
    ASSERT_TRUE(host.CreateView(windows.host(), mode));
    host.LoadPage(PagePath());
    ASSERT_TRUE(harness::WaitUntil([&] { return host.IsDocumentReady(); }, 10000)) << PagePath();
  }

  Image Screen() { return harness::CaptureWindow(windows.host()); }

  // Waits until the screen shows the page's colours at their places.
  bool WaitForPage() {
    return harness::WaitUntil(
        [&] {
          Image shot = Screen();
          return !shot.empty() && harness::SameColour(shot.At(kQuietX, 5), kHeaderColour) &&
                 harness::SameColour(shot.At(kQuietX, kFirstEntryY), kEntryColour) &&
                 harness::SameColour(shot.At(kQuietX, 200), kHeaderColour);
        },
        10000);
  }

  void Click(int x, int y) {
    HWND window = windows.host();
    SendMessageW(window, WM_MOUSEMOVE, 0, Point(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, Point(x, y));
    harness::PumpMessages();
  }

  static bool engineStarted;
  TestHostWindows windows{20, 20, kViewWidth, kViewHeight};
  WebViewHost host;
};

bool PageViewTest::engineStarted = false;

// Under Wine without a compositing manager, what Direct3D and Direct2D draw
// into a child window stays off the screen (Wine redirects child windows'
// OpenGL drawing); in a top-level host window it shows. So the renderers
// are compared on a top-level host window, where a screenshot can see them.
class PageRendererModeTest : public PageViewTest, public ::testing::WithParamInterface<RenderMode> {
 protected:
  PageRendererModeTest() : topLevel_(300, 20, kViewWidth, kViewHeight, true) {}
  Image Screen() { return harness::CaptureWindow(topLevel_.host()); }
  bool WaitForTopLevelPage() {
    return harness::WaitUntil(
        [&] {
          Image shot = Screen();
          return !shot.empty() && harness::SameColour(shot.At(kQuietX, 5), kHeaderColour) &&
                 harness::SameColour(shot.At(kQuietX, kFirstEntryY), kEntryColour) &&
                 harness::SameColour(shot.At(kQuietX, 200), kHeaderColour);
        },
        10000);
  }
  TestHostWindows topLevel_;
};

TEST_P(PageRendererModeTest, ThePageShowsStyled) {
  ASSERT_TRUE(host.CreateView(topLevel_.host(), GetParam()));
  host.LoadPage(PagePath());
  ASSERT_TRUE(harness::WaitUntil([&] { return host.IsDocumentReady(); }, 10000)) << PagePath();
  RenderMode used = host.renderer().Mode();
  if (GetParam() == kRenderModeGdi || (GetParam() == kRenderModeDirect3D9 && WithoutDirect3D9())) {
    EXPECT_EQ(used, kRenderModeGdi);
  } else {
    // The chosen renderer, or GDI when it could not start here.
    EXPECT_TRUE(used == GetParam() || used == kRenderModeGdi) << used;
  }
  bool shown = WaitForTopLevelPage();
  Image shot = Screen();
  shot.SaveBmp(harness::ScreenshotDir() + L"\\web_view_page_mode" + std::to_wstring(GetParam()) + L"_used" +
               std::to_wstring(used) + (WithoutDirect3D9() ? L"_without_d3d9" : L"") + L".bmp");
  ASSERT_TRUE(shown) << "renderer " << used << ", colour at the first header " << std::hex << shot.At(kQuietX, 5);
  EXPECT_FALSE(shot.IsBlank());
  // The entry texts are drawn over the backgrounds.
  EXPECT_GT(shot.DistinctColours(), 4u);
  EXPECT_GT(shot.ShareOf(kEntryColour), 0.3);
}

std::string ModeName(const ::testing::TestParamInfo<RenderMode>& info) {
  const char* names[] = {"Gdi", "Direct2D", "Direct3D9"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Modes, PageRendererModeTest,
                         ::testing::Values(kRenderModeGdi, kRenderModeDirect2D, kRenderModeDirect3D9), ModeName);

TEST_F(PageViewTest, WithoutDirect3D9TheDefaultRendererIsGdi) {
  if (!WithoutDirect3D9()) GTEST_SKIP() << "Direct3D 9 is on in this run";
  HMODULE d3d9 = LoadLibraryA("d3d9.dll");
  EXPECT_EQ(d3d9, nullptr) << "the run was meant to have d3d9.dll disabled";
  // The launcher's way: no render mode given.
  ASSERT_TRUE(host.CreateView(windows.host()));
  EXPECT_EQ(host.renderer().Mode(), kRenderModeGdi);
  host.LoadPage(PagePath());
  EXPECT_TRUE(WaitForPage());
}

TEST_F(PageViewTest, AClickOnAnEntryCallsTheBoundFunctionWithItsText) {
  ShowPage(kRenderModeGdi);
  ASSERT_TRUE(WaitForPage());
  Click(100, kFirstEntryY);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clickedUtf16[0], L"联系作者");
  EXPECT_EQ(clicked[0], "联系作者");
  Click(100, kDraveshY);
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[1], "Dravesh");
  // A header is no entry: it calls a function the launcher does not bind.
  Click(100, 20);
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(PageViewTest, ScriptsGiveTheirValues) {
  ShowPage(kRenderModeGdi);
  jsExecState es = host.GlobalExec();
  ASSERT_NE(es, nullptr);
  EXPECT_EQ(Wke().wkeJSToInt(es, host.RunJs("1+2")), 3);
  EXPECT_EQ(WideCStringToText(Wke().wkeJSToTempStringW(es, host.RunJs("document.title"))), "导航");
  EXPECT_EQ(host.GetTitle(), "导航");
  EXPECT_EQ(Wke().wkeJSToInt(es, host.RunJs("document.querySelectorAll('.navigation-item-child').length")), 17);
  // The bound function is there for the page's script.
  EXPECT_EQ(WideCStringToText(Wke().wkeJSToTempStringW(es, host.RunJs("typeof onclick_navigation_child"))),
            "function");
}

uint32_t U32(const Bytes& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

TEST_F(PageViewTest, TheSnapshotIsABmpOfTheWholePage) {
  ShowPage(kRenderModeGdi);
  ASSERT_TRUE(WaitForPage());
  int width = host.GetWidth();
  int height = host.GetHeight();
  EXPECT_EQ(width, kViewWidth);
  EXPECT_EQ(height, kViewHeight);
  Bytes bmp = host.SnapshotAsBmp();
  ASSERT_GE(bmp.size(), 54u);
  int contentWidth = static_cast<int>(U32(bmp, 18));
  int contentHeight = -static_cast<int>(U32(bmp, 22));
  EXPECT_GE(contentWidth, kViewWidth - 20);  // less a scroll bar, if the engine has one
  EXPECT_EQ(contentHeight, kContentHeight);
  uint32_t imageSize = static_cast<uint32_t>(contentWidth) * static_cast<uint32_t>(contentHeight) * 4;
  EXPECT_EQ(bmp.size(), imageSize + 54u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(U32(bmp, 2), imageSize + 54u);
  EXPECT_EQ(U32(bmp, 10), 54u);
  EXPECT_EQ(U32(bmp, 14), 40u);
  EXPECT_EQ(U32(bmp, 26), 1u | (32u << 16));  // planes, bits per pixel
  EXPECT_EQ(U32(bmp, 30), 0u);
  EXPECT_EQ(U32(bmp, 34), imageSize);
  EXPECT_EQ(U32(bmp, 38), 3780u);
  EXPECT_EQ(U32(bmp, 42), 3780u);
  // The third group, below the view's bottom, is in the picture too.
  auto pixel = [&](int x, int y) {
    return U32(bmp, 54 + (static_cast<size_t>(y) * contentWidth + x) * 4) & 0xFFFFFF;
  };
  EXPECT_TRUE(harness::SameColour(pixel(kQuietX - 20, 5), kHeaderColour)) << std::hex << pixel(kQuietX - 20, 5);
  EXPECT_TRUE(harness::SameColour(pixel(kQuietX - 20, 430), kHeaderColour)) << std::hex << pixel(kQuietX - 20, 430);
  EXPECT_TRUE(harness::SameColour(pixel(kQuietX - 20, 600), kEntryColour)) << std::hex << pixel(kQuietX - 20, 600);
  // The view is back at its size.
  EXPECT_EQ(host.GetWidth(), width);
  EXPECT_EQ(host.GetHeight(), height);
}

// A black window over a place of the screen while it lives.
class CoverWindow {
 public:
  explicit CoverWindow(const RECT& place) {
    static bool registered = false;
    if (!registered) {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = DefWindowProcW;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"CorvalaWebViewCover";
      windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      registered = RegisterClassW(&windowClass) != 0;
    }
    window_ = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, L"CorvalaWebViewCover", L"", WS_POPUP, place.left,
                              place.top, place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
  }
  ~CoverWindow() {
    if (window_) DestroyWindow(window_);
  }
  CoverWindow(const CoverWindow&) = delete;
  CoverWindow& operator=(const CoverWindow&) = delete;

 private:
  HWND window_ = nullptr;
};

TEST_F(PageViewTest, AViewUncoveredAfterAWindowClosedOverItShowsThePageAgain) {
  ShowPage(kRenderModeGdi);
  ASSERT_TRUE(WaitForPage());
  RECT place{};
  GetWindowRect(windows.host(), &place);
  {
    // A box over the view that takes no activation, so the page gets no
    // focus change that would make it paint anew.
    CoverWindow cover(place);
    ASSERT_TRUE(harness::WaitUntil(
        [&] { return harness::SameColour(Screen().At(kQuietX, 5), Rgb(0, 0, 0)); }, 5000));
  }
  EXPECT_TRUE(WaitForPage());
}

}  // namespace
}  // namespace corvala::web_view::testing
