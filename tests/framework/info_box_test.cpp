/*
 * Tests the info box. PrepareInfoBox fills an InfoBox with its text, its button caption and six
 * colours from a numbered scheme. InfoBoxWindow builds and colours a window from that state, with
 * a skin frame around it, and FreeInfoBox empties it. ShowInfoBox runs the box modally, so its
 * test uses a thread timer that finds the box, reads it and clicks its button.
 */
#include "framework/info_box.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/forms/colour_button.h"
#include "framework/forms/info_box_window.h"
#include "framework/forms/transparent_label.h"
#include "framework/info_box_colours.h"

namespace corvala {
namespace {

using Six = std::array<std::array<int, 3>, 6>;

// Converts six RGB triples into the colour list in scheme order, for whole-list comparison.
InfoBoxColours Expected(const Six& rgb) {
  InfoBoxColours colours;
  for (const auto& c : rgb) colours.push_back(InfoBoxRgb(c[0], c[1], c[2]));
  return colours;
}

const Six kScheme1 = {{{255, 255, 255}, {100, 100, 100}, {100, 100, 100}, {230, 230, 230}, {255, 255, 255}, {60, 150, 255}}};
const Six kScheme2 = {{{255, 255, 255}, {100, 100, 100}, {255, 255, 255}, {60, 150, 255}, {255, 255, 255}, {60, 150, 255}}};
const Six kScheme3 = {{{30, 30, 30}, {200, 200, 200}, {200, 200, 200}, {110, 0, 0}, {255, 255, 255}, {130, 0, 0}}};
const Six kScheme4 = {{{255, 255, 255}, {100, 100, 100}, {200, 200, 200}, {110, 0, 0}, {255, 255, 255}, {130, 0, 0}}};

TEST(InfoBoxColours, SchemesGiveTheirSixColoursInOrder) {
  struct Case {
    int scheme;
    const Six& rgb;
  };
  const Case cases[] = {{1, kScheme1}, {2, kScheme2}, {3, kScheme3}, {4, kScheme4},
                        // no caller passes these: they get scheme 1
                        {0, kScheme1}, {5, kScheme1}, {-1, kScheme1}, {1000, kScheme1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    EXPECT_EQ(InfoBoxSchemeColours(c.scheme), Expected(c.rgb));
  }
  // Same layout as the system's colour values: red in the low byte.
  EXPECT_EQ(InfoBoxRgb(60, 150, 255), 0x00FF963Cu);
}

TEST(InfoBoxState, CaptionDefaultsAndLaterCallsReplaceEverything) {
  InfoBox box;
  // A missing caption, and later an empty one, both become "确定". Each call replaces all three
  // fields.
  PrepareInfoBox(box, 1, "敬请期待", std::nullopt);
  EXPECT_EQ(box.text, Text("敬请期待"));
  EXPECT_EQ(box.buttonCaption, Text("确定"));
  EXPECT_EQ(box.colours, Expected(kScheme1));

  PrepareInfoBox(box, 3, "第二个", Text("知道了"));
  EXPECT_EQ(box.text, Text("第二个"));
  EXPECT_EQ(box.buttonCaption, Text("知道了"));
  EXPECT_EQ(box.colours, Expected(kScheme3));

  PrepareInfoBox(box, 2, "", Text(""));
  EXPECT_EQ(box.text, Text(""));
  EXPECT_EQ(box.buttonCaption, Text("确定"));
  EXPECT_EQ(box.colours, Expected(kScheme2));

  // FreeInfoBox empties all three fields.
  FreeInfoBox(box);
  EXPECT_TRUE(box.text.empty());
  EXPECT_TRUE(box.buttonCaption.empty());
  EXPECT_TRUE(box.colours.empty());
}

// The box's window made without its modal loop, to look at it.
class InfoBoxWindowTest : public testing::Test {
 protected:
  // The window reads `box_`, which is why `box_` is a member that outlives it. `window_` is held
  // by unique_ptr so a test can destroy the window object and check that the frame goes with it.
  void Open(int scheme, const Text& text, const std::optional<Text>& caption = std::nullopt) {
    PrepareInfoBox(box_, scheme, text, caption);
    window_ = std::make_unique<forms::InfoBoxWindow>(box_);
    ASSERT_TRUE(window_->Create());
    label_ = window_->FindAs<forms::TransparentLabel>("信息框_文本");
    button_ = window_->FindAs<forms::ColourButton>("信息框_按钮");
    ASSERT_NE(label_, nullptr);
    ASSERT_NE(button_, nullptr);
  }
  RECT FrameRect() {
    RECT rect{};
    GetWindowRect(window_->SkinFrame().Handle(), &rect);
    return rect;
  }

  InfoBox box_;
  std::unique_ptr<forms::InfoBoxWindow> window_;
  forms::TransparentLabel* label_ = nullptr;
  forms::ColourButton* button_ = nullptr;
};

TEST_F(InfoBoxWindowTest, CreationWidensFillsAndColoursTheBox) {
  Open(3, "抱歉，请求失败！");
  EXPECT_EQ(label_->Id(), forms::InfoBoxWindow::kTextId);
  EXPECT_EQ(button_->Id(), forms::InfoBoxWindow::kButtonId);
  // The box is 400x120, with the label spanning the full width from y 24 to 68 and the button from
  // y 85 to the bottom.
  RECT box = window_->Bounds();
  EXPECT_EQ(box.right - box.left, 400);
  EXPECT_EQ(box.bottom - box.top, 120);
  RECT text = label_->Bounds();
  EXPECT_EQ(text.left, 0);
  EXPECT_EQ(text.top, 24);
  EXPECT_EQ(text.right, 400);
  EXPECT_EQ(text.bottom, 68);
  RECT button = button_->Bounds();
  EXPECT_EQ(button.left, 0);
  EXPECT_EQ(button.top, 85);
  EXPECT_EQ(button.right, 400);
  EXPECT_EQ(button.bottom, 120);

  EXPECT_EQ(label_->GetText(), Text("抱歉，请求失败！"));
  EXPECT_EQ(button_->GetText(), Text("确定"));

  const InfoBoxColours expected = Expected(kScheme3);
  EXPECT_EQ(window_->Background(), expected[kBoxBackground]);
  EXPECT_EQ(label_->TextColour(), expected[kLabelText]);
  EXPECT_EQ(button_->NormalColours().text, expected[kButtonText]);
  EXPECT_EQ(button_->NormalColours().back, expected[kButtonBackground]);
  // The focused colours repeat the normal button pair, and only the hot state uses the hot pair.
  EXPECT_EQ(button_->FocusedColours().text, expected[kButtonText]);
  EXPECT_EQ(button_->FocusedColours().back, expected[kButtonBackground]);
  EXPECT_EQ(button_->HotColours().text, expected[kButtonHotText]);
  EXPECT_EQ(button_->HotColours().back, expected[kButtonHotBackground]);
}

TEST_F(InfoBoxWindowTest, FrameFollowsTheBoxAndGoesWithIt) {
  Open(1, "敬请期待", Text("好"));
  EXPECT_EQ(button_->GetText(), Text("好"));
  ASSERT_TRUE(window_->SkinFrame().IsAlive());
  EXPECT_TRUE(window_->SkinFrame().IsVisible());
  RECT box = window_->Bounds();
  RECT frame = FrameRect();
  // The frame is 9 pixels larger on each side. Moving the box to (100,100) at 400x120 puts the
  // frame at (91,91), 418x138.
  EXPECT_EQ(frame.left, box.left - 9);
  EXPECT_EQ(frame.top, box.top - 9);
  EXPECT_EQ(frame.right, box.right + 9);
  EXPECT_EQ(frame.bottom, box.bottom + 9);

  ASSERT_TRUE(window_->Move(100, 100, 400, 120));
  frame = FrameRect();
  EXPECT_EQ(frame.left, 91);
  EXPECT_EQ(frame.top, 91);
  EXPECT_EQ(frame.right - frame.left, 418);
  EXPECT_EQ(frame.bottom - frame.top, 138);

  // The button click destroys the box and hides its frame, but the frame window lasts until the
  // window object is reset.
  SendMessageW(button_->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(window_->IsAlive());
  EXPECT_FALSE(window_->SkinFrame().IsVisible());
  HWND frameWindow = window_->SkinFrame().Handle();
  window_.reset();
  EXPECT_FALSE(IsWindow(frameWindow));
}

// What a user does with the modal box: waits for it, then clicks its button.
struct ModalClicker {
  // These are static so that the plain Win32 callbacks, which have no object, can record what they
  // saw.
  static inline Text seenText;
  static inline Text seenCaption;
  static inline int clicks = 0;

  // Stops the enumeration at the first visible window that has a child with the button's id,
  // storing that window through `found`.
  static BOOL CALLBACK FindBox(HWND hwnd, LPARAM found) {
    HWND button = GetDlgItem(hwnd, forms::InfoBoxWindow::kButtonId);
    if (IsWindowVisible(hwnd) && button) {
      *reinterpret_cast<HWND*>(found) = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  // Runs from the modal loop's dispatch on each tick. Until the box is visible it does nothing;
  // then it reads both texts and posts the click that ends the loop.
  static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    wchar_t text[64] = {};
    GetDlgItemTextW(box, forms::InfoBoxWindow::kTextId, text, 64);
    seenText = FromWide(text);
    GetDlgItemTextW(box, forms::InfoBoxWindow::kButtonId, text, 64);
    seenCaption = FromWide(text);
    ++clicks;
    PostMessageW(GetDlgItem(box, forms::InfoBoxWindow::kButtonId), BM_CLICK, 0, 0);
  }
};

TEST(ShowInfoBox, ReturnsWhenItsButtonIsClickedAndKeepsTheTexts) {
  // A thread timer with no window, delivered by whatever loop is dispatching messages, which is
  // ShowInfoBox's loop here.
  UINT_PTR timer = SetTimer(nullptr, 0, 20, ModalClicker::OnTick);
  ASSERT_NE(timer, 0u);
  ShowInfoBox(1, "敬请期待");
  KillTimer(nullptr, timer);
  EXPECT_EQ(ModalClicker::clicks, 1);
  EXPECT_EQ(ModalClicker::seenText, Text("敬请期待"));
  EXPECT_EQ(ModalClicker::seenCaption, Text("确定"));
  // The process-wide box keeps its state after ShowInfoBox returns, and it is freed at the end.
  EXPECT_EQ(ProcessInfoBox().text, Text("敬请期待"));
  EXPECT_EQ(ProcessInfoBox().colours, Expected(kScheme1));
  FreeInfoBox(ProcessInfoBox());
}

}  // namespace
}  // namespace corvala
