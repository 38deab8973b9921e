// The large text box: the bytes put in come back exactly, from this program
// and through the edit box messages another program sends. A real window in
// this process.
#include <gtest/gtest.h>

#include <Scintilla.h>

#include <iterator>
#include <string>

#include "framework/forms/form.h"
#include "framework/forms/kinds.h"
#include "tests/framework/pump_for.h"
#include "tests/harness/editor_view.h"

namespace corvala::forms {
namespace {

FormSpec BoxSpec() {
  FormSpec spec;
  spec.x = 40;
  spec.y = 40;
  spec.width = 500;
  spec.height = 300;
  return spec;
}

struct BoxForm : Form {
  BoxForm() : Form(BoxSpec(), {{.kind = &LargeTextBoxKind, .name = "编辑框_输出", .width = 400, .height = 200,
                                .text = "初始"}}) {}
  LargeTextBox* Box() const { return FindAs<LargeTextBox>("编辑框_输出"); }
};

class LargeTextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form_.Create());
    box = form_.Box();
    ASSERT_NE(box, nullptr);
  }
  BoxForm form_;
  LargeTextBox* box = nullptr;
};

TEST_F(LargeTextBoxTest, KeepsEveryByteItIsGiven) {
  EXPECT_EQ(box->BoxText(), Text("初始"));
  const Text texts[] = {
      "",
      "第一行\r\n第二行\n第三行\r第四行\r\n",  // every kind of line break stays as it is
      "\x81\r\n\xFF\x80 A",                     // bytes that form no GBK character
      "{\\rtf1 不是格式}\t",
      Text(2'000'000, 'x') + "尾",  // one line of two million characters
  };
  for (const Text& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    box->SetBoxText(text);
    EXPECT_EQ(box->BoxText(), text);
  }
  box->SetBoxText(Text("ab\0cd", 5));
  EXPECT_EQ(box->BoxText(), "ab") << "a text ends at its first zero byte";
}

// A line of a million characters is wrapped while the text is set, so
// that the window is not held afterwards by wrapping it: when the set
// returns, the line is wrapped as it will show, at the width the box has
// once its scroll bar is there (the text before fitted without one).
TEST_F(LargeTextBoxTest, ALongLineIsWrappedAtItsFinalWidthWhenTheSetReturns) {
  const Text text = "第一行\r\n" + Text(1'000'000, 'x') + "\r\n尾";
  box->SetBoxText(text);
  const LRESULT wrapped = box->Send(SCI_WRAPCOUNT, 1);
  EXPECT_GT(wrapped, 1000);
  PumpFor(500);  // idle wrapping and painting: nothing left for them to wrap
  EXPECT_EQ(box->Send(SCI_WRAPCOUNT, 1), wrapped);
  EXPECT_EQ(box->BoxText(), text);
}

// Lines of `bytes` bytes each, `count` of them, cut from `unit` repeated;
// each but the last ends in CR LF.
Text Lines(const Text& unit, size_t bytes, int count) {
  Text line;
  while (line.size() < bytes) line += unit;
  line.resize(bytes);
  Text text;
  for (int i = 0; i < count; ++i) text += line + (i + 1 < count ? "\r\n" : "");
  return text;
}

// Lines of a few kilobytes are wrapped while the window is idle, a slice at
// a time. The caret keys right after the text is set, before the box had an
// idle moment, put the caret and the view where they would be with every
// line wrapped, and both stay there while the lines before are wrapped and
// change height.
TEST_F(LargeTextBoxTest, CaretKeysBeforeTheIdleWrappingEndsLandWhereTheyWould) {
  form_.Show(SW_SHOWNOACTIVATE);
  struct Case {
    const char* name;
    Text text;
  };
  const Case cases[] = {
      {"mixed lines", Lines("中文的一行 abcdefghij 0123456789 ", 3000, 300)},
      {"Chinese only", Lines("中文的一行用来量一量回复框", 4000, 200)},
      {"a last line break", Lines("abc def ghi ", 2000, 400) + "\r\n"},
      {"long and short lines", Lines("长行 word ", 5000, 100) + "\r\n" + Lines("短", 4, 300)},
  };
  const harness::EditorView view(box->Handle());
  const LRESULT screen = view.OnScreen();
  // The keys' commands in turn, from Ctrl+End on: where the caret is then,
  // as the view's row and as display lines above the text's end.
  struct Step {
    UINT command;
    LRESULT row;
    LRESULT aboveEnd;
  };
  const Step steps[] = {
      {SCI_DOCUMENTEND, screen - 1, 0},             // Ctrl+End
      {SCI_LINEUP, screen - 2, 1},                  // Up
      {SCI_PAGEUP, screen - 2, screen},             // Page Up: the view goes too
      {SCI_PAGEUP, screen - 2, 2 * screen - 1},
      {SCI_LINEDOWNEXTEND, screen - 1, 2 * screen - 2},  // Shift+Down
      {SCI_PAGEDOWN, screen - 1, screen - 1},       // Page Down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box->SetBoxText(c.text);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.command);
      const LRESULT before = view.Call(SCI_GETCURRENTPOS);
      view.Call(step.command);
      EXPECT_EQ(view.CaretRow(), step.row);
      EXPECT_EQ(view.EndRow() - view.CaretRow(), step.aboveEnd);
      if (step.command == SCI_DOCUMENTEND) {
        EXPECT_EQ(view.Call(SCI_GETCURRENTPOS), static_cast<LRESULT>(c.text.size()));
      }
      if (step.command == SCI_LINEDOWNEXTEND) {
        EXPECT_EQ(view.Call(SCI_GETANCHOR), before) << "Shift keeps the selection's start";
      }
    }
    const Step& last = steps[std::size(steps) - 1];
    const LRESULT caret = view.Call(SCI_GETCURRENTPOS);

    const LRESULT total = view.WrappedTotal();
    // Idle wrapping, in the box's idle time.
    for (int waited = 0; waited < 20000 && !view.AllWrapped(total); waited += 50) PumpFor(50);
    ASSERT_TRUE(view.AllWrapped(total)) << "every line wrapped to its height";
    EXPECT_EQ(view.Call(SCI_GETCURRENTPOS), caret);
    EXPECT_EQ(view.CaretRow(), last.row) << "the caret stayed where it showed";
    EXPECT_EQ(view.First(), total - 1 - last.aboveEnd - last.row);
    view.Call(SCI_DOCUMENTEND);
    EXPECT_EQ(view.First(), total - screen);
    EXPECT_EQ(view.CaretRow(), screen - 1);
  }
}

TEST_F(LargeTextBoxTest, AnotherProgramSetsAndReadsItAsAnEditBox) {
  HWND hwnd = box->Handle();
  EXPECT_TRUE(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"中文 a\r\nb")));
  EXPECT_EQ(box->BoxText(), Text("中文 a\r\nb"));
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 7);
  wchar_t back[32] = {};
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(back)), 7);
  EXPECT_EQ(std::wstring(back), L"中文 a\r\nb");
  // The form's own text calls go the same way.
  box->SetText("繁體");
  EXPECT_EQ(box->GetText(), Text("繁體"));
  EXPECT_EQ(box->BoxText(), Text("繁體"));
}

TEST_F(LargeTextBoxTest, TypingAfterASetUndoesOnlyTheTypingAndEnterGivesCrLf) {
  HWND hwnd = box->Handle();
  box->SetBoxText("结果");
  EXPECT_FALSE(SendMessageW(hwnd, EM_CANUNDO, 0, 0)) << "a set text is no step to undo";
  SendMessageW(hwnd, EM_SETSEL, 4, 4);
  // Enter as the keyboard gives it: the key, then its character.
  SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageW(hwnd, WM_CHAR, '\r', 0);
  SendMessageW(hwnd, WM_CHAR, 'z', 0);
  EXPECT_EQ(box->BoxText(), Text("结果\r\nz"));
  SendMessageW(hwnd, WM_UNDO, 0, 0);
  EXPECT_EQ(box->BoxText(), Text("结果"));
}

}  // namespace
}  // namespace corvala::forms
