// The harness checked against a probe program whose content is known, so
// that a failing end-to-end test points at the program, not at the harness.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"

namespace corvala::harness {
namespace {

// Each test gets a fresh run of the harness_probe program, so no state carries over between tests;
// a fatal failure in SetUp skips the test body.
class HarnessProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    run_ = ProgramRun::Start({.exe = TestProgram(L"harness_probe")});
    ASSERT_TRUE(run_);
    window_ = run_->WaitForMainWindow();
    ASSERT_TRUE(window_);
  }
  std::unique_ptr<ProgramRun> run_;
  HWND window_ = nullptr;
};

TEST_F(HarnessProbe, FindsTheWindowByProcessAndByTitle) {
  EXPECT_EQ(WindowTitle(window_), Text("探针"));
  // The search is made once limited to this run's process id and once across all processes; both
  // must return the same window.
  EXPECT_EQ(WaitForWindowByTitle("探针", 2000, run_->pid()), window_);
  EXPECT_EQ(WaitForWindowByTitle("探针", 2000), window_);
  EXPECT_NE(run_->folder().find(L"corvala-test-"), std::wstring::npos);
}

TEST_F(HarnessProbe, SetsAndGetsGbkTextsAndClicks) {
  ASSERT_TRUE(SetControlText(window_, 101, "你好 abc"));
  EXPECT_EQ(GetControlText(window_, 101), Text("你好 abc"));
  EXPECT_EQ(GetControlText(window_, 102), Text("按钮"));
  ASSERT_TRUE(ClickControl(window_, 102));
  // The click's effect is polled for up to 3000 ms rather than checked once.
  EXPECT_TRUE(WaitUntil([&] { return GetControlText(window_, 101) == Text("已点击"); }, 3000));
}

TEST_F(HarnessProbe, ReadsTreeItemsInPreOrderWithStates) {
  // Pre-order puts each item before its children, so "[Array] " at level 1 comes before "0:  1" at
  // level 2, and "second" comes last at level 0.
  std::vector<TreeItemInfo> items = ReadTreeItems(FindControl(window_, 103));
  ASSERT_EQ(items.size(), 5u);
  struct Want { const char* text; int level; bool bold; bool expanded; };
  const Want want[] = {{"[Object]", 0, true, true}, {"名字:  值", 1, false, false},
                       {"[Array] ", 1, false, false}, {"0:  1", 2, false, false},
                       {"second", 0, false, false}};
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].text, Text(want[i].text));
    EXPECT_EQ(items[i].level, want[i].level);
    EXPECT_EQ(items[i].bold, want[i].bold);
    EXPECT_EQ(items[i].expanded, want[i].expanded);
    EXPECT_EQ(items[i].data, 7);
  }
  // Index 2 counts in the same pre-order, so this selects the "[Array] " item.
  EXPECT_TRUE(SelectTreeItem(FindControl(window_, 103), 2));
}

TEST_F(HarnessProbe, ReadsListRowsWithAllColumns) {
  auto rows = ReadListItems(FindControl(window_, 104));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<Text>{"甲", "1"}));
  EXPECT_EQ(rows[1], (std::vector<Text>{"乙", "2"}));
}

TEST_F(HarnessProbe, ScreenshotShowsThePaintedWindow) {
  // The message pump runs for 300 ms so the probe has painted before the capture.
  PumpFor(300);
  Image shot = CaptureWindow(window_);
  ASSERT_EQ(shot.width, 440);
  ASSERT_EQ(shot.height, 220);
  EXPECT_FALSE(shot.IsBlank());
  // (435, 215) is five pixels in from the bottom-right corner of the 440×220 capture; on failure
  // the pixel is printed in hex.
  EXPECT_TRUE(SameColour(shot.At(435, 215), Rgb(255, 0, 0))) << std::hex << shot.At(435, 215);
  EXPECT_TRUE(shot.SaveBmp(ScreenshotDir() + L"\\harness_probe.bmp"));
}

TEST_F(HarnessProbe, ReportsExitCodeAfterClose) {
  // The close is posted, not sent, so the test does not wait on the probe's window procedure; the
  // exit is awaited below for up to 5000 ms.
  PostMessageW(window_, WM_CLOSE, 0, 0);
  DWORD code = 0;
  ASSERT_TRUE(run_->WaitForExit(5000, &code));
  EXPECT_EQ(code, 7u);
}

}  // namespace
}  // namespace corvala::harness
