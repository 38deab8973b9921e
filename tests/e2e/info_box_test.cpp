// The info box as a user meets it: a program shows it, the user reads it,
// moves it, looks at it and closes it with its button.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"

namespace corvala::harness {
namespace {

constexpr int kTextId = 1001;
constexpr int kButtonId = 1002;

class InfoBoxDemo : public ::testing::Test {
 protected:
  void Start(const Text& arguments) {
    StartOptions options;
    options.exe = TestProgram(L"info_box_demo");
    options.arguments = ToWide(arguments);
    run_ = ProgramRun::Start(options);
    ASSERT_TRUE(run_);
    box_ = WaitForBox();
    ASSERT_TRUE(box_);
    frame_ = FrameOf(box_);
    ASSERT_TRUE(frame_);
  }
  // The box is the visible window of the program that holds its button; the
  // frame is the program's other visible window.
  HWND WaitForBox() {
    HWND found = nullptr;
    WaitUntil([&] {
      found = nullptr;
      for (HWND w : TopWindowsOfProcess(run_->pid())) {
        if (GetDlgItem(w, kButtonId)) found = w;
      }
      return found != nullptr || !run_->IsRunning();
    }, 10000);
    return found;
  }
  HWND FrameOf(HWND box) {
    HWND found = nullptr;
    WaitUntil([&] {
      for (HWND w : TopWindowsOfProcess(run_->pid())) {
        if (w != box) found = w;
      }
      return found != nullptr;
    }, 5000);
    return found;
  }
  static RECT RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }
  static bool FrameSurrounds(HWND frame, HWND box) {
    RECT f = RectOf(frame);
    RECT b = RectOf(box);
    return f.left == b.left - 9 && f.top == b.top - 9 && f.right == b.right + 9 &&
           f.bottom == b.bottom + 9;
  }
  void CloseWithButton() {
    ASSERT_TRUE(ClickControl(box_, kButtonId));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box_); }, 5000));
  }
  // Keeps the mouse off the box so that the button shows its normal state.
  static void MouseAway() { SetCursorPos(1, 1); }

  std::unique_ptr<ProgramRun> run_;
  HWND box_ = nullptr;
  HWND frame_ = nullptr;
};

TEST_F(InfoBoxDemo, ShowsItsTextAndTheDefaultCaptionAndCloses) {
  Start("1 敬请期待 -");
  EXPECT_EQ(GetControlText(box_, kTextId), Text("敬请期待"));
  EXPECT_EQ(GetControlText(box_, kButtonId), Text("确定"));
  RECT box = RectOf(box_);
  EXPECT_EQ(box.right - box.left, 400);
  EXPECT_EQ(box.bottom - box.top, 120);
  // The frame settles behind the box once the box has been raised by its
  // own showing; a frame left in front would fail here.
  std::vector<HWND> windows;
  EXPECT_TRUE(WaitUntil([&] {
    windows = TopWindowsOfProcess(run_->pid());
    return windows.size() == 2 && windows[0] == box_ && windows[1] == frame_;
  }, 3000));
  EXPECT_EQ(windows.size(), 2u);

  CloseWithButton();
  DWORD exitCode = 1;
  EXPECT_TRUE(run_->WaitForExit(10000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

TEST_F(InfoBoxDemo, EmptyCaptionShowsTheDefaultAndGivenCaptionShowsItself) {
  Start("1 第一个 \"\" 2 第二个 知道了");
  EXPECT_EQ(GetControlText(box_, kButtonId), Text("确定"));
  CloseWithButton();
  box_ = WaitForBox();
  ASSERT_TRUE(box_);
  EXPECT_EQ(GetControlText(box_, kTextId), Text("第二个"));
  EXPECT_EQ(GetControlText(box_, kButtonId), Text("知道了"));
  CloseWithButton();
  EXPECT_TRUE(run_->WaitForExit(10000));
}

TEST_F(InfoBoxDemo, FrameIsNinePixelsLargerAndFollowsTheBox) {
  Start("1 敬请期待 -");
  EXPECT_TRUE(FrameSurrounds(frame_, box_));
  struct Place {
    int x, y;
  };
  for (Place place : {Place{100, 100}, Place{420, 300}, Place{9, 9}}) {
    SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
    ASSERT_TRUE(SetWindowPos(box_, nullptr, place.x, place.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_TRUE(WaitUntil([&] { return RectOf(frame_).left == place.x - 9; }, 3000));
    RECT frame = RectOf(frame_);
    EXPECT_EQ(frame.left, place.x - 9);
    EXPECT_EQ(frame.top, place.y - 9);
    EXPECT_EQ(frame.right - frame.left, 418);
    EXPECT_EQ(frame.bottom - frame.top, 138);
  }
  CloseWithButton();
  EXPECT_TRUE(run_->WaitForExit(10000));
}

TEST_F(InfoBoxDemo, LooksLikeSchemeOneThenSchemeThree) {
  MouseAway();
  Start("1 敬请期待 - 3 第二个 -");
  PumpFor(300);
  Image shot = CaptureWindow(box_);
  shot.SaveBmp(ScreenshotDir() + L"\\info_box_scheme1.bmp");
  ASSERT_EQ(shot.width, 400);
  ASSERT_EQ(shot.height, 120);
  EXPECT_FALSE(shot.IsBlank());
  EXPECT_TRUE(SameColour(shot.At(5, 5), Rgb(255, 255, 255)));      // box background
  EXPECT_TRUE(SameColour(shot.At(5, 115), Rgb(230, 230, 230)));    // button, away from its caption
  EXPECT_TRUE(SameColour(shot.At(395, 90), Rgb(230, 230, 230)));   // widened to the right end
  EXPECT_TRUE(SameColour(shot.At(395, 30), Rgb(255, 255, 255)));   // label shows the background
  // The message and the caption are drawn: grey text pixels on white and on grey.
  auto textPixels = [&](int top, int bottom, uint32_t back) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (!SameColour(shot.At(x, y), back, 24)) ++count;
    return count;
  };
  EXPECT_GT(textPixels(24, 68, Rgb(255, 255, 255)), 20);
  EXPECT_GT(textPixels(85, 120, Rgb(230, 230, 230)), 10);
  Image frame = CaptureWindow(frame_);
  EXPECT_FALSE(frame.IsBlank());
  uint32_t border = frame.At(3, 3);
  EXPECT_LT((border >> 16) & 0xFF, 120u);  // a dark frame around a white box

  CloseWithButton();
  box_ = WaitForBox();
  ASSERT_TRUE(box_);
  PumpFor(300);
  Image dark = CaptureWindow(box_);
  dark.SaveBmp(ScreenshotDir() + L"\\info_box_scheme3.bmp");
  EXPECT_TRUE(SameColour(dark.At(5, 5), Rgb(30, 30, 30)));
  EXPECT_TRUE(SameColour(dark.At(5, 115), Rgb(110, 0, 0)));
  CloseWithButton();
  EXPECT_TRUE(run_->WaitForExit(10000));
}

TEST_F(InfoBoxDemo, ButtonTurnsBlueUnderTheMouse) {
  MouseAway();
  Start("1 敬请期待 -");
  PumpFor(300);
  RECT box = RectOf(box_);
  SetCursorPos(box.left + 200, box.top + 100);
  bool hot = WaitUntil([&] {
    return SameColour(CaptureWindow(box_).At(5, 115), Rgb(60, 150, 255));
  }, 3000);
  Image shot = CaptureWindow(box_);
  shot.SaveBmp(ScreenshotDir() + L"\\info_box_hot.bmp");
  EXPECT_TRUE(hot);
  MouseAway();
  EXPECT_TRUE(WaitUntil([&] {
    return SameColour(CaptureWindow(box_).At(5, 115), Rgb(230, 230, 230));
  }, 3000));
  CloseWithButton();
  EXPECT_TRUE(run_->WaitForExit(10000));
}

}  // namespace
}  // namespace corvala::harness
