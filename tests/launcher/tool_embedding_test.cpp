// Embedding hellos and raising embedded tools, on windows of this process.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "launcher/page_navigation.h"
#include "launcher/tool_embedding.h"

namespace corvala {
namespace {

// Hidden windows: Wine without a window manager takes seconds to destroy a
// visible top-level window.
HWND MakeWindow(const wchar_t* caption, int x, int y, int width, int height, HWND parent = nullptr) {
  const DWORD style = parent ? WS_CHILD : WS_POPUP;
  return CreateWindowExW(0, L"STATIC", caption, style, x, y, width, height, parent, nullptr, nullptr, nullptr);
}

Text HelloFor(HWND window, const char* caption) {
  return Text("功能初始化｜") + std::to_string(reinterpret_cast<intptr_t>(window)) + "-" + caption;
}

RECT PlaceInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

class ToolEmbeddingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel_ = MakeWindow(L"Corvala", 0, 0, 720, 520);
    ASSERT_NE(panel_, nullptr);
    Embedding().panel = panel_;
    Embedding().tools.clear();
  }
  void TearDown() override {
    Embedding().tools.clear();
    Embedding().panel = nullptr;
    DestroyWindow(panel_);
  }
  HWND panel_ = nullptr;
};

TEST_F(ToolEmbeddingTest, AHelloPutsTheToolWindowIntoThePanelAtItsCornerKeepingItsSize) {
  HWND tool = MakeWindow(L"Dravesh", 300, 200, 400, 250);
  ASSERT_TRUE(OnToolHello(HelloFor(tool, "Dravesh"), GetCurrentProcessId()));
  EXPECT_EQ(GetAncestor(tool, GA_PARENT), panel_);
  const RECT place = PlaceInParent(tool);
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.top, 0);
  EXPECT_EQ(place.right - place.left, 400);
  EXPECT_EQ(place.bottom - place.top, 250);
  ASSERT_EQ(Embedding().tools.size(), 1u);
  EXPECT_EQ(Embedding().tools[0], std::to_string(reinterpret_cast<intptr_t>(tool)) + "-Dravesh");
  DestroyWindow(tool);
}

TEST_F(ToolEmbeddingTest, TwoCopiesOfAToolGiveTwoEntriesAnEmptyCaptionEndsInADash) {
  HWND first = MakeWindow(L"", 0, 0, 100, 100);
  HWND second = MakeWindow(L"", 0, 0, 100, 100);
  EXPECT_TRUE(OnToolHello(HelloFor(first, ""), GetCurrentProcessId()));
  EXPECT_TRUE(OnToolHello(HelloFor(second, ""), GetCurrentProcessId()));
  ASSERT_EQ(Embedding().tools.size(), 2u);
  EXPECT_EQ(Embedding().tools[1].back(), '-');
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(ToolEmbeddingTest, OnlyATopLevelWindowOfTheSendingProcessIsEmbedded) {
  HWND tool = MakeWindow(L"Dravesh", 300, 200, 400, 250);
  HWND other = MakeWindow(L"", 0, 0, 50, 50);
  HWND child = MakeWindow(L"child", 0, 0, 20, 20, other);
  HWND gone = MakeWindow(L"gone", 0, 0, 20, 20);
  DestroyWindow(gone);
  const DWORD self = GetCurrentProcessId();
  struct Case {
    Text text;
    DWORD sender;
  };
  const Case cases[] = {
      {HelloFor(tool, "Dravesh"), self + 4},    // another process names our window
      {HelloFor(tool, "Dravesh"), 0},           // undecodable message: no sender
      {HelloFor(child, "child"), self},         // a control, not a tool window
      {HelloFor(gone, "gone"), self},           // no window any more
      {HelloFor(GetDesktopWindow(), ""), self}, // the desktop itself
      {"功能初始化｜0-Dravesh", self},
      {"功能初始化｜-Dravesh", self},
      {"", self},                               // a heartbeat
      {"你好｜" + HelloFor(tool, "Dravesh").substr(12), self},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(OnToolHello(c.text, c.sender)) << c.text;
  }
  EXPECT_TRUE(Embedding().tools.empty());
  EXPECT_EQ(GetAncestor(tool, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetParent(child), other);
  DestroyWindow(other);
  DestroyWindow(tool);
}

TEST(MoveWindowPartlyTest, ValuesNotGivenAreKept) {
  HWND window = MakeWindow(L"", 10, 20, 300, 200);
  EXPECT_TRUE(MoveWindowPartly(window, std::nullopt, 50, std::nullopt, 80));
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 50);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 80);
  DestroyWindow(window);
  EXPECT_FALSE(MoveWindowPartly(window, 0, 0));
}

// Writes down, per window, the z-order placements it was asked for.
std::map<HWND, std::vector<HWND>>& Placements() {
  static std::map<HWND, std::vector<HWND>> placements;
  return placements;
}

LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGING) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (!(pos->flags & SWP_NOZORDER)) Placements()[window].push_back(pos->hwndInsertAfter);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeRecordingWindow(const wchar_t* caption) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &RecordingProcedure;
  windowClass.lpszClassName = L"LauncherTestRecordingWindow";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, windowClass.lpszClassName, caption, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

TEST_F(ToolEmbeddingTest, RaisingBringsUpEveryLiveToolOfThatCaptionAndDropsGoneOnes) {
  HWND first = MakeRecordingWindow(L"Dravesh");
  HWND other = MakeRecordingWindow(L"Tessivar");
  HWND second = MakeRecordingWindow(L"Dravesh");
  HWND gone = MakeWindow(L"Dravesh", 0, 0, 10, 10);
  DestroyWindow(gone);
  const auto entry = [](HWND window, const char* caption) {
    return std::to_string(reinterpret_cast<intptr_t>(window)) + "-" + caption;
  };
  Embedding().tools = {entry(first, "Dravesh"), entry(gone, "Dravesh"), entry(other, "Tessivar"),
                       entry(second, "Dravesh")};
  Placements().clear();

  OpenOrRaiseTool("Dravesh");

  for (HWND raised : {first, second}) {
    const std::vector<HWND>& placements = Placements()[raised];
    ASSERT_GE(placements.size(), 2u);
    EXPECT_EQ(placements.front(), HWND_TOPMOST);
    EXPECT_EQ(placements.back(), HWND_NOTOPMOST);
    EXPECT_EQ(GetWindowLongW(raised, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  }
  EXPECT_TRUE(Placements()[other].empty());
  const EmbeddedToolList expected{entry(first, "Dravesh"), entry(other, "Tessivar"), entry(second, "Dravesh")};
  EXPECT_EQ(Embedding().tools, expected);
  for (HWND window : {first, other, second}) DestroyWindow(window);
}

TEST_F(ToolEmbeddingTest, ACaptionThatNeverMatchesItsEntryLeavesEveryWindowAlone) {
  // The JSON tool says hello with an empty caption: its page entry never
  // finds it, so each click starts another copy.
  HWND json = MakeRecordingWindow(L"");
  Embedding().tools = {std::to_string(reinterpret_cast<intptr_t>(json)) + "-"};
  Placements().clear();
  OpenOrRaiseTool("Olmbrick");
  EXPECT_TRUE(Placements()[json].empty());
  EXPECT_EQ(Embedding().tools.size(), 1u);
  DestroyWindow(json);
}

}  // namespace
}  // namespace corvala
