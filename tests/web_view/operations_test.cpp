// The host's operations on its view: text arguments, getters and the page
// snapshot.
#include <gtest/gtest.h>

#include <cstring>

#include "launcher/web_view/web_view_host.h"
#include "tests/web_view/recording_engine.h"
#include "tests/web_view/test_windows.h"

namespace corvala::web_view::testing {
namespace {

// Reads a 4-byte field at any offset of the bitmap with memcpy, so the offset need not be aligned;
// the value comes out in the machine's byte order.
uint32_t U32(const Bytes& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

uint16_t U16(const Bytes& bytes, size_t at) {
  uint16_t value;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}

class OperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
    // Drops the calls that CreateView made, so each test compares only the calls of its own
    // operations.
    engine.TakeCalls();
  }
  // Declared before host, so the engine is built first and destroyed last: the host's teardown
  // still reaches recording entries.
  RecordingEngine engine;
  TestHostWindows windows;
  WebViewHost host;
};

TEST_F(OperationsTest, TextArgumentsReachTheEngineAsUtf16OfTheGbkText) {
  host.LoadPage("C:\\运行\\插件\\Data\\index.html");
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeLoadW")});
  EXPECT_EQ(engine.lastWideArgument, L"C:\\运行\\插件\\Data\\index.html");

  host.LoadUrl("file:///C:/页面.html");
  EXPECT_EQ(engine.lastWideArgument, L"file:///C:/页面.html");
  host.RunJs("document.title='导航'");
  EXPECT_EQ(engine.lastWideArgument, L"document.title='导航'");
  host.PostUrl("a.html", Bytes{1, 2, 3});
  // wkePostURLW is logged with the byte length of the posted data, here 3.
  EXPECT_EQ(engine.TakeCalls(), (std::vector<std::string>{Call("wkeLoadURLW"), Call("wkeRunJSW"),
                                                          Call("wkePostURLW", 3)}));
  // An empty argument still reaches the engine as an empty string rather than a null pointer,
  // which the recorder would log as (none).
  host.LoadHtml("");
  EXPECT_EQ(engine.lastWideArgument, L"");
}

TEST_F(OperationsTest, Utf16ArgumentsPassUnchangedAndAlwaysEndedForTheEngine) {
  Bytes wide = {'a', 0, 'b', 0, 0, 0};
  host.LoadFileUtf16(wide);
  EXPECT_EQ(engine.lastWideArgument, L"ab");
  // Without a terminator, or with no bytes at all, the engine still gets a
  // string that ends.
  host.LoadFileUtf16(Bytes{'x', 0, 'y', 0});
  EXPECT_EQ(engine.lastWideArgument, L"xy");
  host.LoadHtmlUtf16(Bytes{});
  EXPECT_EQ(engine.lastWideArgument, L"");
}

TEST_F(OperationsTest, GettersConvertTheEnginesStrings) {
  engine.title = L"导航";
  EXPECT_EQ(host.GetTitle(), "导航");
  Bytes title = host.GetTitleUtf16();
  // Two UTF-16 units for the two characters plus a zero terminator: (2 + 1) x 2 = 6 bytes.
  ASSERT_EQ(title.size(), 6u);
  EXPECT_EQ(title[4], 0);
  EXPECT_EQ(title[5], 0);
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(title.data())), L"导航");

  engine.cookie = L"a=1; b=二";
  EXPECT_EQ(host.GetCookie(), "a=1; b=二");
  // The cookie text has 8 UTF-16 units, plus a terminator, at two bytes each: 18 bytes.
  EXPECT_EQ(host.GetCookieUtf16().size(), (8u + 1u) * 2u);

  // With no string from the engine the getters give empty text, and the UTF-16 getters give a lone
  // terminator.
  engine.title = nullptr;
  engine.cookie = nullptr;
  EXPECT_EQ(host.GetTitle(), "");
  EXPECT_EQ(host.GetTitleUtf16(), (Bytes{0, 0}));
  EXPECT_EQ(host.GetCookie(), "");
  EXPECT_EQ(host.GetCookieUtf16(), (Bytes{0, 0}));
}

TEST_F(OperationsTest, SnapshotIsABmpOfTheWholePageAndRestoresTheView) {
  engine.contentWidth = 300;
  engine.contentHeight = 200;
  engine.width = 184;
  engine.height = 520;
  Bytes bmp = host.SnapshotAsBmp();
  // 54 header bytes plus 300 x 200 pixels at 4 bytes each: 54 + 240000 = 240054.
  ASSERT_EQ(bmp.size(), 240054u);
  struct Field {
    size_t at;
    int width;
    uint32_t value;
  };
  // Header fields by offset and width: pixel data starts at 14 + 40 = 54, the height is negative
  // for top-down rows, there are 32 bits per pixel, and the image size is 240000.
  const Field fields[] = {
      {0, 2, 0x4D42},       {2, 4, 240054}, {6, 2, 0},     {8, 2, 0},     {10, 4, 54},
      {14, 4, 40},          {18, 4, 300},   {22, 4, static_cast<uint32_t>(-200)},
      {26, 2, 1},           {28, 2, 32},    {30, 4, 0},    {34, 4, 240000}, {38, 4, 3780},
      {42, 4, 3780},        {46, 4, 0},     {50, 4, 0},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.at);
    EXPECT_EQ(f.width == 2 ? U16(bmp, f.at) : U32(bmp, f.at), f.value);
  }
  // The scroll bars are hidden before the view takes the content's 300 x 200 size and paints with
  // pitch 0; then the old 184 x 520 size and the scroll bars come back.
  EXPECT_EQ(engine.TakeCalls(),
            (std::vector<std::string>{
                Call("wkeRunJS", "document.body.style.overflow='hidden'"), Call("wkeGetContentWidth"),
                Call("wkeGetContentHeight"), Call("wkeGetWidth"), Call("wkeGetHeight"), Call("wkeResize", 300, 200),
                Call("wkePaint2", 0), Call("wkeResize", 184, 520),
                Call("wkeRunJS", "document.body.style.overflow='visible'")}));
}

TEST_F(OperationsTest, SnapshotOfAPageWithoutDrawableSizeIsEmpty) {
  // Zero and negative sides give no picture; 70000 x 70000 x 4 bytes (about 19.6 billion) and the
  // largest int sides do not fit a 32-bit byte count.
  const std::pair<int, int> sizes[] = {{0, 200}, {300, 0}, {-5, 200}, {300, -1}, {0x7FFFFFFF, 0x7FFFFFFF},
                                       {70000, 70000}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine.contentWidth = w;
    engine.contentHeight = h;
    engine.width = 184;
    engine.height = 520;
    EXPECT_TRUE(host.SnapshotAsBmp().empty());
    std::vector<std::string> calls = engine.TakeCalls();
    // The view keeps its size and the page its scroll bars.
    for (const std::string& call : calls) EXPECT_NE(call.rfind("wkeResize", 0), 0u) << call;
    ASSERT_FALSE(calls.empty());
    // Even when no picture is made, the last call gives the scroll bars back.
    EXPECT_EQ(calls.back(), Call("wkeRunJS", "document.body.style.overflow='visible'"));
  }
}

TEST(SnapshotWithoutViewTest, GivesNothingAndCallsNothing) {
  RecordingEngine engine;
  // The engine is built first, so any call the host made would be recorded; with no view created,
  // none is.
  WebViewHost host;
  EXPECT_TRUE(host.SnapshotAsBmp().empty());
  EXPECT_TRUE(engine.TakeCalls().empty());
}

}  // namespace
}  // namespace corvala::web_view::testing
