// Embedding hellos and raising embedded tools, on windows of this process.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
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
    Embedding().settling.clear();
  }
  void TearDown() override {
    Embedding().tools.clear();
    Embedding().settling.clear();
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

// A hello comes in a tool's send, at any point of the launcher's own work
// (under Wine even while the system is busy with a click's press): the
// launcher's queued input must stay queued, in its order.
TEST_F(ToolEmbeddingTest, AHelloLeavesTheLaunchersQueuedInputQueued) {
  HWND tool = MakeWindow(L"Dravesh", 300, 200, 400, 250);
  PostMessageW(panel_, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
  ASSERT_TRUE(OnToolHello(HelloFor(tool, "Dravesh"), GetCurrentProcessId()));
  EXPECT_EQ(GetAncestor(tool, GA_PARENT), panel_);
  MSG queued{};
  EXPECT_TRUE(PeekMessageW(&queued, panel_, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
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

Text EntryOf(HWND window, const char* caption) {
  return std::to_string(reinterpret_cast<intptr_t>(window)) + "-" + caption;
}

// What a window does when it is moved; a tool's window that answers the
// launcher's move with a hello, without another process: the launcher's
// moves of this thread's windows run the window's procedure at once.
std::function<void(HWND)>& MoveAnswer() {
  static std::function<void(HWND)> answer;
  return answer;
}

LRESULT CALLBACK AnsweringProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGED && !(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOMOVE)) {
    // Taken out first: the answer may move windows again.
    const std::function<void(HWND)> answer = std::move(MoveAnswer());
    MoveAnswer() = nullptr;
    if (answer) answer(window);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeAnsweringWindow(const wchar_t* caption, int x, int y) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &AnsweringProcedure;
  windowClass.lpszClassName = L"LauncherTestAnsweringWindow";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, windowClass.lpszClassName, caption, WS_POPUP, x, y, 200, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

size_t SettlingCount(HWND window) {
  return static_cast<size_t>(std::count_if(Embedding().settling.begin(), Embedding().settling.end(),
                                           [window](const SettlingWindow& s) { return s.window == window; }));
}

// While the launcher walks its lists (embedding a window, settling the
// embedded ones), a hello that comes in meanwhile must not change them under
// the walk: it waits and is listed, once, when the walk is over. Its window
// goes into the panel at once all the same, so that it never shows on top
// of the launcher's page while it waits.
TEST_F(ToolEmbeddingTest, HellosThatArriveWhileAWindowIsMovedAreEmbeddedOnceAfterTheMove) {
  HWND first = MakeAnsweringWindow(L"甲", 300, 200);
  HWND second = MakeWindow(L"乙", 120, 80, 150, 90);
  const DWORD self = GetCurrentProcessId();
  struct Nested {
    bool again = false;   // the moved window's own hello, said again
    bool second = false;  // another window's hello, said twice
    bool secondAgain = true;
    bool secondInPanelAtOnce = false;
    bool secondListedAtOnce = true;
  };

  struct Walk {
    const char* name;
    std::function<void()> prepare;
    // Brings the launcher to move `first`.
    std::function<void()> run;
  };
  const Walk walks[] = {
      {"the hello's own move", [] {}, [&] { OnToolHello(HelloFor(first, "甲"), self); }},
      {"the settling walk",
       [&] {
         ASSERT_TRUE(OnToolHello(HelloFor(first, "甲"), self));
         SetWindowPos(first, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
       },
       [] { SettleEmbeddedWindows(); }},
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.name);
    walk.prepare();
    Nested nested;
    MoveAnswer() = [&](HWND moved) {
      nested.again = OnToolHello(HelloFor(moved, "甲"), self);
      nested.second = OnToolHello(HelloFor(second, "乙"), self);
      nested.secondAgain = OnToolHello(HelloFor(second, "乙"), self);
      nested.secondInPanelAtOnce = GetAncestor(second, GA_PARENT) == panel_;
      const EmbeddedToolList& tools = Embedding().tools;
      nested.secondListedAtOnce = std::find(tools.begin(), tools.end(), EntryOf(second, "乙")) != tools.end();
    };
    walk.run();
    EXPECT_FALSE(MoveAnswer()) << "the launcher did not move the window";
    MoveAnswer() = nullptr;

    // A window in the panel already is not taken again; the other one was
    // taken and put into the panel, and listed when the walk was over.
    EXPECT_FALSE(nested.again);
    EXPECT_TRUE(nested.second);
    EXPECT_FALSE(nested.secondAgain);
    EXPECT_TRUE(nested.secondInPanelAtOnce);
    EXPECT_FALSE(nested.secondListedAtOnce);
    const EmbeddedToolList expected{EntryOf(first, "甲"), EntryOf(second, "乙")};
    EXPECT_EQ(Embedding().tools, expected);
    EXPECT_TRUE(Embedding().pending.empty());
    EXPECT_FALSE(Embedding().walking);
    for (HWND window : {first, second}) {
      EXPECT_EQ(GetAncestor(window, GA_PARENT), panel_);
      const RECT place = PlaceInParent(window);
      EXPECT_EQ(place.left, 0);
      EXPECT_EQ(place.top, 0);
      EXPECT_EQ(SettlingCount(window), 1u);
    }
    // Back out of the panel for the next walk.
    for (HWND window : {first, second}) SetParent(window, nullptr);
    Embedding().tools.clear();
    Embedding().settling.clear();
  }
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(ToolEmbeddingTest, SettlingPutsBackOnlyRecentWindowsThatAreStillInThePanel) {
  HWND recent = MakeWindow(L"a", 0, 0, 100, 100);
  HWND old = MakeWindow(L"b", 0, 0, 100, 100);
  HWND left = MakeWindow(L"c", 0, 0, 100, 100);
  HWND gone = MakeWindow(L"d", 0, 0, 100, 100);
  const DWORD self = GetCurrentProcessId();
  for (HWND window : {recent, old, left, gone}) ASSERT_TRUE(OnToolHello(HelloFor(window, "x"), self));
  for (SettlingWindow& settling : Embedding().settling) {
    if (settling.window == old) settling.ticks = kSettleTicks;
  }
  for (HWND window : {recent, old}) {
    SetWindowPos(window, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The tool took this one out of the panel again.
  SetParent(left, nullptr);
  SetWindowPos(left, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  DestroyWindow(gone);

  SettleEmbeddedWindows();

  EXPECT_EQ(PlaceInParent(recent).left, 0);
  EXPECT_EQ(PlaceInParent(old).left, 30);
  RECT outside{};
  GetWindowRect(left, &outside);
  EXPECT_EQ(outside.left, 30);
  EXPECT_EQ(SettlingCount(recent), 1u);
  EXPECT_EQ(SettlingCount(left), 1u);
  EXPECT_EQ(SettlingCount(old), 0u);
  EXPECT_EQ(SettlingCount(gone), 0u);
  for (HWND window : {recent, old, left}) DestroyWindow(window);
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
  const auto entry = EntryOf;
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
