// The page as the launcher shows it: this program unpacks the engine and the
// page beside itself as the launcher's first run does, starts that engine,
// shows the page in a 184x520 view and clicks where a person would.
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/first_run/first_run.h"
#include "launcher/web_view/engine_start.h"
#include "launcher/web_view/text_conversions.h"
#include "launcher/web_view/web_view_host.h"
#include "tests/first_run/first_run_disk.h"
#include "tests/harness/paths.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/waiting.h"
#include "tests/web_view/test_windows.h"

namespace corvala::first_run::testing {
namespace {

using harness::Image;
using harness::Rgb;
using web_view::WebViewHost;

// The view size the launcher uses for the page.
constexpr int kViewWidth = 184;
constexpr int kViewHeight = 520;
// Header and entry background colours that WaitForPage and the colour-share check look for.
constexpr uint32_t kHeaderColour = Rgb(0x2F, 0x40, 0x56);
constexpr uint32_t kEntryColour = Rgb(0x39, 0x3D, 0x49);
constexpr int kQuietX = 160;  // right of every text, left of the scroll bar

// Globals because the engine callbacks are plain functions with no context; SetUp clears both
// before each test.
std::vector<Text> clicked;
std::vector<Text> consoleMessages;

// The page calls onclick_navigation_child with one argument, the entry text; it is recorded as
// Text and undefined is returned.
jsValue OnNavigationChild(jsExecState es) {
  const web_view::WkeApi& wke = web_view::Wke();
  clicked.push_back(web_view::WideCStringToText(wke.wkeJSToTempStringW(es, wke.wkeJSParam(es, 0))));
  return wke.wkeJSUndefined(es);
}

// Messages carry their source and line and are printed in TearDown, so a page error shows beside a
// failed test.
void OnConsoleMessage(int, int, int level, const Text& message, const Text& source, int line) {
  consoleMessages.push_back(message + " (" + source + ":" + std::to_string(line) + ")");
}

class NavigationPageTest : public ::testing::Test {
 protected:
  // Runs once for the suite: removing the engine and plugin folder first makes UnpackFirstRunFiles
  // do a real first run, and the function is bound only when the engine started.
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A clean first run every time, whatever an earlier run left here.
    RemovePath(harness::TestBinDir() + L"\\wke.dll");
    RemovePath(harness::TestBinDir() + L"\\插件");
    UnpackFirstRunFiles();
    engineStarted = web_view::StartWebEngine(web_view::EngineSettings{}, false);
    if (engineStarted) web_view::BindJsFunction("onclick_navigation_child", OnNavigationChild, 1);
  }

  void SetUp() override {
    // Each test stops here if the suite setup did not unpack or start the engine.
    ASSERT_TRUE(harness::FileExists(harness::TestBinDir() + L"\\wke.dll")) << "the first run wrote no engine";
    ASSERT_TRUE(engineStarted) << "the unpacked wke.dll did not start";
    clicked.clear();
    consoleMessages.clear();
    ASSERT_TRUE(host.CreateView(windows.host(), web_view::kRenderModeGdi));
    host.OnConsoleMessage(OnConsoleMessage);
    DWORD start = GetTickCount();
    host.LoadPage(FromWide(harness::TestBinDir()) + "\\插件\\Data\\index.html");
    // The page gets 10 seconds to reach document ready; loadMs records how long it took.
    ASSERT_TRUE(harness::WaitUntil([&] { return host.IsDocumentReady(); }, 10000));
    loadMs = GetTickCount() - start;
  }
  void TearDown() override {
    for (const Text& message : consoleMessages) std::printf("console: %s\n", message.c_str());
    host.DestroyView();
  }

  Image Screen() { return harness::CaptureWindow(windows.host()); }

  // Document ready does not mean painted, so screenshots are polled for up to 10 seconds until the
  // right colours show at rows 15, 43, 175 and 361.
  bool WaitForPage() {
    return harness::WaitUntil(
        [&] {
          Image shot = Screen();
          return !shot.empty() && harness::SameColour(shot.At(kQuietX, 15), kHeaderColour) &&
                 harness::SameColour(shot.At(kQuietX, 43), kEntryColour) &&
                 harness::SameColour(shot.At(kQuietX, 175), kHeaderColour) &&
                 harness::SameColour(shot.At(kQuietX, 361), kHeaderColour);
        },
        10000);
  }

  // SendMessageW delivers each message at once, in order; the move comes first so the page sees
  // the pointer over the entry before the press.
  void Click(int x, int y) {
    HWND window = windows.host();
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    harness::PumpMessages();
  }

  // Runs the script and returns its result as text.
  Text Script(const Text& script) {
    return web_view::WideCStringToText(web_view::Wke().wkeJSToTempStringW(host.GlobalExec(), host.RunJs(script)));
  }

  static bool engineStarted;
  // The host window is placed at 20,20 with the view size.
  web_view::testing::TestHostWindows windows{20, 20, kViewWidth, kViewHeight};
  WebViewHost host;
  DWORD loadMs = 0;
};

bool NavigationPageTest::engineStarted = false;

// The headers are 30 pixels tall, so the first one centres at 15. The first entry spans 30 to 56
// with centre 43, and each next entry adds 26. After five entries the second header starts at 30 +
// 5 * 26 = 160, centre 175.
struct EntryPlace {
  int y;
  const char* text;
};

// The centres of the entries: 30-pixel headers, 26-pixel entries.
const EntryPlace kEntries[] = {
    {43, "联系作者"}, {69, "官方Ｑ群"},  {95, "更多源码"},  {121, "Orsenvik论坛"}, {147, "建议反馈"},
    {203, "Quenmoor"}, {229, "Dravesh"}, {255, "Pallomir"}, {281, "Vintrell"},      {307, "Tessivar"},
    {333, "Olmbrick"}, {389, "敬请期待"}, {415, "敬请期待"}, {519, "敬请期待"},
};

TEST_F(NavigationPageTest, AClickOnAnEntryCallsTheLauncherOnceWithItsText) {
  ASSERT_TRUE(WaitForPage());
  for (const EntryPlace& entry : kEntries) {
    clicked.clear();
    // x = 60 lies within the entry texts.
    Click(60, entry.y);
    // Each click must give exactly one call carrying that entry's text.
    EXPECT_EQ(clicked, std::vector<Text>{entry.text}) << "click at y=" << entry.y;
  }
}

TEST_F(NavigationPageTest, AClickOnAHeaderCallsNothingAndMovesNothing) {
  ASSERT_TRUE(WaitForPage());
  // The centres of the three headers.
  for (int y : {15, 175, 361}) Click(60, y);
  EXPECT_TRUE(clicked.empty()) << clicked.size() << " calls";
  // The groups stayed open: the entries are where they were.
  Click(60, 203);
  Click(60, 389);
  EXPECT_EQ(clicked, (std::vector<Text>{"Quenmoor", "敬请期待"}));
}

TEST_F(NavigationPageTest, ThePageIsTheDarkNavigationTreeWithLightTexts) {
  bool shown = WaitForPage();
  Image shot = Screen();
  // The screenshot is saved before the check, so a failed run still leaves the picture.
  shot.SaveBmp(harness::ScreenshotDir() + L"\\first_run_navigation_page.bmp");
  // On failure the colours found at two sample points are printed in hex.
  ASSERT_TRUE(shown) << std::hex << shot.At(kQuietX, 15) << " " << shot.At(kQuietX, 43);
  ASSERT_EQ(shot.width, kViewWidth);
  // Light text pixels in the first header row and in the row of "Quenmoor".
  auto lightPixels = [&](int top, int bottom) {
    int light = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < kViewWidth; ++x) {
        uint32_t p = shot.At(x, y);
        // A pixel counts as light when all three channels are above 0xB0.
        if (((p >> 16) & 0xFF) > 0xB0 && ((p >> 8) & 0xFF) > 0xB0 && (p & 0xFF) > 0xB0) ++light;
      }
    }
    return light;
  };
  EXPECT_GT(lightPixels(0, 30), 20);
  // Rows 190 to 216 hold the "Quenmoor" entry, centred at 203.
  EXPECT_GT(lightPixels(190, 216), 20);
  // Mostly dark: the navigation background fills the view.
  EXPECT_GT(shot.ShareOf(kEntryColour) + shot.ShareOf(kHeaderColour), 0.7);
}

TEST_F(NavigationPageTest, ThePageHasItsTitleAndEveryEntry) {
  EXPECT_EQ(host.GetTitle(), "Corvala");
  // The page holds 17 child entries in 3 groups, and the launcher's function is bound.
  EXPECT_EQ(Script("String(document.querySelectorAll('.navigation-item-child').length)"), "17");
  EXPECT_EQ(Script("String(document.querySelectorAll('.navigation-item').length)"), "3");
  EXPECT_EQ(Script("typeof onclick_navigation_child"), "function");
  // The load time and whether layui runs are printed only, not checked.
  std::printf("page loaded in %lu ms; layui %s\n", static_cast<unsigned long>(loadMs),
              Script("typeof layui === 'object' && layui.element ? 'runs' : 'does not run'").c_str());
}

}  // namespace
}  // namespace corvala::first_run::testing
