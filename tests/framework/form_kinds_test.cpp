// The control kinds the request and regex tools are built from: rich edit,
// radio groups, tab pages, scroll bar, combo box, pictures from bytes and the
// input dialog. Real windows in this process.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "framework/forms/form.h"
#include "framework/forms/image.h"
#include "framework/forms/input_dialog.h"
#include "framework/forms/kinds.h"
#include "tests/framework/fixtures/png16_fixtures.h"
#include "tests/framework/pump_for.h"

namespace corvala::forms {
namespace {

FormSpec KindsSpec() {
  FormSpec spec;
  spec.x = 30;
  spec.y = 30;
  spec.width = 600;
  spec.height = 400;
  return spec;
}

const unsigned char kSolidJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02,
    0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04, 0x03, 0x02, 0x02, 0x02, 0x02, 0x05, 0x04,
    0x04, 0x03, 0x04, 0x06, 0x05, 0x06, 0x06, 0x06, 0x05, 0x06, 0x06, 0x06, 0x07, 0x09, 0x08, 0x06,
    0x07, 0x09, 0x07, 0x06, 0x06, 0x08, 0x0B, 0x08, 0x09, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x06, 0x08,
    0x0B, 0x0C, 0x0B, 0x0A, 0x0C, 0x09, 0x0A, 0x0A, 0x0A, 0xFF, 0xDB, 0x00, 0x43, 0x01, 0x02, 0x02,
    0x02, 0x02, 0x02, 0x02, 0x05, 0x03, 0x03, 0x05, 0x0A, 0x07, 0x06, 0x07, 0x0A, 0x0A, 0x0A, 0x0A,
    0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A,
    0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A,
    0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0xFF, 0xC0,
    0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11,
    0x01, 0xFF, 0xC4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xC4,
    0x00, 0x16, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x07, 0x09, 0xFF, 0xC4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x0C,
    0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00, 0x91, 0xD1, 0xF6, 0xA8, 0x00, 0x00,
    0x0F, 0xFF, 0xD9,
};
// 16 x 16 pixels of RGB (40, 160, 60), progressive, no subsampling.
const unsigned char kProgressiveJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03,
    0x03, 0x03, 0x03, 0x04, 0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0A, 0x07,
    0x07, 0x06, 0x08, 0x0C, 0x0A, 0x0C, 0x0C, 0x0B, 0x0A, 0x0B, 0x0B, 0x0D, 0x0E, 0x12, 0x10, 0x0D,
    0x0E, 0x11, 0x0E, 0x0B, 0x0B, 0x10, 0x16, 0x10, 0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0C, 0x0F,
    0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15, 0x14, 0xFF, 0xDB, 0x00, 0x43, 0x01, 0x03, 0x04,
    0x04, 0x05, 0x04, 0x05, 0x09, 0x05, 0x05, 0x09, 0x14, 0x0D, 0x0B, 0x0D, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0xFF, 0xC2,
    0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10, 0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11,
    0x01, 0xFF, 0xC4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0xFF, 0xC4, 0x00, 0x16, 0x01, 0x01, 0x01, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x07,
    0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x10, 0x03, 0x10, 0x00, 0x00, 0x01, 0x97, 0x2F,
    0x9C, 0x80, 0x3F, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00,
    0x01, 0x05, 0x02, 0x1F, 0xFF, 0xC4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x03,
    0x01, 0x01, 0x3F, 0x01, 0x1F, 0xFF, 0xC4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0xFF, 0xDA, 0x00, 0x08, 0x01,
    0x02, 0x01, 0x01, 0x3F, 0x01, 0x1F, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0xFF, 0xDA, 0x00, 0x08,
    0x01, 0x01, 0x00, 0x06, 0x3F, 0x02, 0x1F, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0xFF, 0xDA, 0x00,
    0x08, 0x01, 0x01, 0x00, 0x01, 0x3F, 0x21, 0x1F, 0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x10, 0x24, 0x9F, 0xFF, 0xC4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0xFF, 0xDA,
    0x00, 0x08, 0x01, 0x03, 0x01, 0x01, 0x3F, 0x10, 0x1F, 0xFF, 0xC4, 0x00, 0x14, 0x11, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0xFF,
    0xDA, 0x00, 0x08, 0x01, 0x02, 0x01, 0x01, 0x3F, 0x10, 0x1F, 0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20,
    0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3F, 0x10, 0x1F, 0xFF, 0xD9,
};
const unsigned char kTinyBmp[] = {
    0x42, 0x4D, 0x46, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00, 0x28, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x18, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x1E, 0x14, 0x0A, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00,
};
const unsigned char kTinyGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0xF1, 0x00, 0x00, 0xFF, 0x00, 0x00,
    0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x03,
    0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x44, 0x34, 0x05,
    0x00, 0x3B,
};

// A form holding one or more rows of the kinds under test.
struct KindsForm : Form {
  explicit KindsForm(std::vector<ControlRow> rows) : Form(KindsSpec(), std::move(rows)) {}
};

TEST(RichEditKind, PlainGbkTextRoundTripsWithCrLf) {
  KindsForm form({{.kind = &RichEditKind, .name = "编辑框_返回数据", .width = 300, .height = 200,
                   .text = "初始", .style = ES_MULTILINE}});
  ASSERT_TRUE(form.Create());
  auto* edit = form.FindAs<RichEdit>("编辑框_返回数据");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetText(), Text("初始"));
  // A text that looks like RTF is shown as it stands.
  const Text texts[] = {"", "abc", "抱歉,请您输入需要提交的地址！", "第一行\r\n第二行\r\n", "{\\rtf1 不是格式}",
                        Text(40000, 'x') + "尾"};
  for (const Text& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    edit->SetText(text);
    EXPECT_EQ(edit->GetText(), text);
  }
  // The box reads a streamed text in pieces of a few kilobytes: a line break
  // that straddles two pieces is still one line break.
  for (const std::size_t before : {1023u, 2047u, 4095u, 8191u}) {
    SCOPED_TRACE(before);
    const Text text = Text(before, 'x') + "\r\n" + Text(before, 'y') + "\r\n" + "z";
    edit->SetText(text);
    EXPECT_EQ(edit->GetText(), text);
  }
  // From another program: WM_SETTEXT / WM_GETTEXT.
  SendMessageW(edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"{\\rtf1 x}\r\ny"));
  wchar_t back[32] = {};
  SendMessageW(edit->Handle(), WM_GETTEXT, 32, reinterpret_cast<LPARAM>(back));
  EXPECT_EQ(std::wstring(back), L"{\\rtf1 x}\r\ny");
}

TEST(RichEditKind, SelectionAndSearchCountLineBreaksAndChineseAsOneCharacter) {
  KindsForm form({{.kind = &RichEditKind, .name = "编辑框_返回数据", .width = 300, .height = 200,
                   .style = ES_MULTILINE}});
  ASSERT_TRUE(form.Create());
  auto* edit = form.FindAs<RichEdit>("编辑框_返回数据");
  // Characters: a 中 CRLF b 中 a b c a b c -> 0:a 1:中 2:break 3:b 4:中 5..7 abc 8..10 abc
  edit->SetText("a中\r\nb中abcabc");
  EXPECT_EQ(edit->CharCount(), 11);
  struct Case {
    long start, length;
    long wantStart, wantLength;
  };
  for (Case c : {Case{3, 2, 3, 2}, Case{0, 0, 0, 0}, Case{8, 100, 8, 3}, Case{50, 0, 11, 0}}) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
    edit->SetSelection(c.start, c.length);
    CharRange got = edit->Selection();
    EXPECT_EQ(got.start, c.wantStart);
    EXPECT_EQ(got.length, c.wantLength);
  }
  EXPECT_EQ(edit->Search("abc", 0, -1, true), 5);
  EXPECT_EQ(edit->Search("abc", 6, -1, true), 8);
  EXPECT_EQ(edit->Search("abc", 9, -1, true), std::nullopt);
  EXPECT_EQ(edit->Search("b中", 0, -1, true), 3);
  EXPECT_EQ(edit->Search("ABC", 0, -1, true), std::nullopt);
  EXPECT_EQ(edit->Search("ABC", 0, -1, true, false), 5);
  EXPECT_EQ(edit->Search("a", 0, -1, true), 0);
  // Upwards from the end back to the start: the last occurrence.
  EXPECT_EQ(edit->Search("abc", 11, 0, false), 8);
  EXPECT_EQ(edit->Search("", 0, -1, true), std::nullopt);

  EXPECT_FALSE(edit->IsReadOnly());
  edit->SetReadOnly(true);
  EXPECT_TRUE(edit->IsReadOnly());
  edit->SetSelection(0, 1);
  SendMessageW(edit->Handle(), WM_CHAR, 'z', 0);
  EXPECT_EQ(edit->GetText(), Text("a中\r\nb中abcabc"));
}

TEST(RadioButtonKind, GroupsAreExclusiveWithinThemselvesOnly) {
  KindsForm form({
      {.kind = &RadioButtonKind, .name = "单选框_GET", .x = 10, .y = 10, .width = 60, .height = 20,
       .text = "GET", .style = WS_GROUP},
      {.kind = &RadioButtonKind, .name = "单选框_POST", .x = 80, .y = 10, .width = 60, .height = 20, .text = "POST"},
      {.kind = &RadioButtonKind, .name = "单选框_HEAD", .x = 150, .y = 10, .width = 60, .height = 20, .text = "HEAD"},
      {.kind = &RadioButtonKind, .name = "单选框_GBK解码", .x = 10, .y = 40, .width = 80, .height = 20,
       .text = "GBK解码", .style = WS_GROUP},
      {.kind = &RadioButtonKind, .name = "单选框_UTF8解码", .x = 100, .y = 40, .width = 80, .height = 20,
       .text = "URF8解码"},
  });
  int clicks = 0;
  form.Bind("单选框_HEAD", Event::Clicked, [&](const EventArgs&) { ++clicks; });
  ASSERT_TRUE(form.Create());
  auto checked = [&] {
    Text marks;
    for (const char* name : {"单选框_GET", "单选框_POST", "单选框_HEAD", "单选框_GBK解码", "单选框_UTF8解码"}) {
      marks += form.FindAs<RadioButton>(name)->IsChecked() ? '1' : '0';
    }
    return marks;
  };
  form.FindAs<RadioButton>("单选框_GET")->Select();
  form.FindAs<RadioButton>("单选框_GBK解码")->Select();
  EXPECT_EQ(checked(), "10010");
  SendMessageW(form.ControlHandle("单选框_HEAD"), BM_CLICK, 0, 0);
  EXPECT_EQ(checked(), "00110");
  EXPECT_EQ(clicks, 1);
  SendMessageW(form.ControlHandle("单选框_UTF8解码"), BM_CLICK, 0, 0);
  EXPECT_EQ(checked(), "00101");
  form.FindAs<RadioButton>("单选框_POST")->Select();
  EXPECT_EQ(checked(), "01001");
  EXPECT_EQ(clicks, 1);
  // A click on the checked one keeps it checked.
  SendMessageW(form.ControlHandle("单选框_POST"), BM_CLICK, 0, 0);
  EXPECT_EQ(checked(), "01001");
}

TEST(TabControlKind, PagesShowOnlyTheirRowsPlacedRelativeToTheTabControl) {
  ControlRow tabs{.kind = &TabControlKind, .name = "选择夹1", .x = 8, .y = 53, .width = 500, .height = 140};
  tabs.props.items = {"提交数据", "附加协议", "提交Cookie"};
  KindsForm form({
      tabs,
      {.kind = &EditKind, .name = "编辑框_提交数据", .x = 6, .y = 24, .width = 480, .height = 100,
       .parent = "选择夹1", .page = 0},
      {.kind = &EditKind, .name = "编辑框_提交协议头", .x = 6, .y = 24, .width = 480, .height = 100,
       .parent = "选择夹1", .page = 1},
      {.kind = &RichEditKind, .name = "编辑框_提交Cookies", .x = 6, .y = 30, .width = 480, .height = 90,
       .parent = "选择夹1", .page = 2},
      {.kind = &ButtonKind, .name = "按钮_页2", .x = 10, .y = 100, .width = 60, .height = 20, .text = "按钮",
       .parent = "选择夹1", .page = 2},
  });
  std::vector<intptr_t> changes;
  form.Bind("选择夹1", Event::SelectionChanged, [&](const EventArgs& args) { changes.push_back(args.item); });
  int buttonClicks = 0;
  form.Bind("按钮_页2", Event::Clicked, [&](const EventArgs&) { ++buttonClicks; });
  ASSERT_TRUE(form.Create());
  form.Show(SW_SHOWNOACTIVATE);
  auto* tab = form.FindAs<TabControl>("选择夹1");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->PageCount(), 3);
  wchar_t caption[32] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = caption;
  item.cchTextMax = 32;
  SendMessageW(tab->Handle(), TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(FromWide(caption), Text("提交Cookie"));

  const char* rows[] = {"编辑框_提交数据", "编辑框_提交协议头", "编辑框_提交Cookies", "按钮_页2"};
  const int pageOf[] = {0, 1, 2, 2};
  auto shown = [&] {
    Text marks;
    for (const char* name : rows) marks += form.Find(name)->IsVisible() ? '1' : '0';
    return marks;
  };
  EXPECT_EQ(tab->CurrentPage(), 0);
  EXPECT_EQ(shown(), "1000");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(GetAncestor(form.ControlHandle(rows[i]), GA_PARENT), tab->PageWindow(pageOf[i]));
  }
  // Coordinates are the tab control's.
  RECT inTab = form.Find("编辑框_提交Cookies")->Bounds();
  POINT corner{inTab.left, inTab.top};
  MapWindowPoints(tab->PageWindow(2), tab->Handle(), &corner, 1);
  EXPECT_EQ(corner.x, 6);
  EXPECT_EQ(corner.y, 30);

  EXPECT_TRUE(tab->SelectPage(2));
  EXPECT_EQ(shown(), "0011");
  EXPECT_FALSE(tab->SelectPage(3));
  EXPECT_EQ(tab->CurrentPage(), 2);
  // Another program setting the current tab (by message) moves the pages as well.
  SendMessageW(tab->Handle(), TCM_SETCURSEL, 1, 0);
  EXPECT_EQ(shown(), "0100");
  EXPECT_TRUE(changes.empty());
  // A tab picked as the user does: the event with the page index.
  NMHDR pick{tab->Handle(), static_cast<UINT_PTR>(tab->Id()), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(tab->Handle(), TCM_SETCURSEL, 0, 0);
  SendMessageW(form.Handle(), WM_NOTIFY, tab->Id(), reinterpret_cast<LPARAM>(&pick));
  EXPECT_EQ(changes, std::vector<intptr_t>{0});
  EXPECT_EQ(shown(), "1000");
  // Notifications of a row on a page reach the form.
  SendMessageW(form.ControlHandle("按钮_页2"), BM_CLICK, 0, 0);
  EXPECT_EQ(buttonClicks, 1);
  // A row's own hiding survives page changes.
  form.Find("编辑框_提交协议头")->SetVisible(false);
  tab->SelectPage(1);
  EXPECT_EQ(shown(), "0000");
}

TEST(ScrollBarKind, OwnMovesStayInRangeAndCodeIsBoundOnlyByZero) {
  KindsForm form({{.kind = &ScrollBarKind, .name = "滚动条", .x = 550, .y = 10, .width = 16, .height = 300}});
  std::vector<intptr_t> moves;
  form.Bind("滚动条", Event::PositionChanged, [&](const EventArgs& args) { moves.push_back(args.position); });
  ASSERT_TRUE(form.Create());
  auto* bar = form.FindAs<ScrollBar>("滚动条");
  ASSERT_NE(bar, nullptr);
  bar->SetRange(1, 190);
  bar->SetSteps(1, 20);
  struct Case {
    int set;
    int want;
  };
  for (Case c : {Case{1, 1}, Case{-45, 0}, Case{190, 190}, Case{235, 235}, Case{145, 145}}) {
    bar->SetPosition(c.set);
    EXPECT_EQ(bar->Position(), c.want) << c.set;
  }
  EXPECT_TRUE(moves.empty());  // positions set from code fire nothing

  auto scroll = [&](int code) {
    SendMessageW(form.Handle(), WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar->Handle()));
  };
  bar->SetPosition(175);
  scroll(SB_PAGEDOWN);
  scroll(SB_PAGEDOWN);  // already at the end: no event
  scroll(SB_LINEUP);
  bar->SetPosition(10);
  scroll(SB_PAGEUP);
  scroll(SB_LINEUP);
  EXPECT_EQ(moves, (std::vector<intptr_t>{190, 189, 1}));
  EXPECT_EQ(bar->Position(), 1);
  // The bar itself, as the keyboard moves it while it has the focus.
  SendMessageW(bar->Handle(), WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(bar->Position(), 21);
  int wheels = 0;
  form.Bind("滚动条", Event::Wheel, [&](const EventArgs& args) { wheels += args.wheelDelta; });
  SendMessageW(bar->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(wheels, -WHEEL_DELTA);
}

TEST(EditKind, TheWheelOverABoxIsAnEventOfTheBox) {
  KindsForm form({{.kind = &EditKind, .name = "编辑框_提交网址", .x = 10, .y = 10, .width = 200, .height = 24},
                  {.kind = &EditKind, .name = "编辑框_提交数据", .x = 10, .y = 40, .width = 200, .height = 80,
                   .style = ES_MULTILINE}});
  std::vector<Text> wheels;
  for (const char* name : {"编辑框_提交网址", "编辑框_提交数据"}) {
    form.Bind(name, Event::Wheel, [&wheels, name](const EventArgs& args) {
      wheels.push_back(Text(name) + std::to_string(args.wheelDelta));
    });
  }
  ASSERT_TRUE(form.Create());
  SendMessageW(form.ControlHandle("编辑框_提交网址"), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  SendMessageW(form.ControlHandle("编辑框_提交数据"), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(wheels, (std::vector<Text>{"编辑框_提交网址-120", "编辑框_提交数据120"}));
}

TEST(GroupBoxKind, PaintsItsParentsBackgroundUnderTheControlsItHolds) {
  FormSpec spec = KindsSpec();
  spec.background = MakeColour(20, 160, 90);
  Form form(spec, {{.kind = &PictureBoxKind, .name = "图片框_底图", .width = 400, .height = 300},
                   {.kind = &GroupBoxKind, .name = "分组框1", .x = 10, .y = 10, .width = 300, .height = 120,
                    .text = "参数设置", .parent = "图片框_底图"}});
  ASSERT_TRUE(form.Create());
  HWND group = form.ControlHandle("分组框1");
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 120);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 300, 120};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SendMessageW(group, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(GetPixel(dc, 150, 60), MakeColour(20, 160, 90));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

TEST(ComboBoxKind, ItemsAndCurrentIndex) {
  ControlRow list{.kind = &ComboBoxKind, .name = "组合框_类型", .x = 10, .y = 10, .width = 150, .height = 24};
  list.props.items = {"苹果", "香蕉", "樱桃"};
  ControlRow typed{.kind = &ComboBoxKind, .name = "组合框_编辑", .x = 10, .y = 50, .width = 150, .height = 24,
                   .style = CBS_DROPDOWN};
  KindsForm form({list, typed});
  std::vector<intptr_t> picks;
  form.Bind("组合框_类型", Event::SelectionChanged, [&](const EventArgs& args) { picks.push_back(args.item); });
  ASSERT_TRUE(form.Create());
  auto* combo = form.FindAs<ComboBox>("组合框_类型");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Count(), 3);
  EXPECT_EQ(combo->ItemText(0), Text("苹果"));
  EXPECT_EQ(combo->CurrentIndex(), -1);
  EXPECT_EQ(combo->AddItem("中文 模板"), 3);
  EXPECT_EQ(combo->ItemText(3), Text("中文 模板"));
  EXPECT_EQ(combo->ItemText(9), Text());
  EXPECT_TRUE(combo->SetCurrentIndex(3));
  EXPECT_EQ(combo->CurrentIndex(), 3);
  EXPECT_EQ(combo->GetText(), Text("中文 模板"));
  EXPECT_FALSE(combo->SetCurrentIndex(4));
  EXPECT_EQ(combo->CurrentIndex(), -1);
  combo->SetCurrentIndex(1);
  SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(combo->Id(), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo->Handle()));
  EXPECT_EQ(picks, std::vector<intptr_t>{1});
  // The closed box has the row's height, not the dropped list's.
  EXPECT_LT(combo->Bounds().bottom - combo->Bounds().top, 40);

  auto* edit = form.FindAs<ComboBox>("组合框_编辑");
  edit->SetText("自己写的");
  EXPECT_EQ(edit->GetText(), Text("自己写的"));
  combo->Clear();
  EXPECT_EQ(combo->Count(), 0);
}

// The list view's own answer to LVM_GETITEMTEXTW, as another program gets it.
Text ItemText(HWND list, int row, int column, int room = 64) {
  std::wstring buffer(static_cast<size_t>(room), L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = room;
  const LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  buffer.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return FromWide(buffer);
}

// A list that holds its rows as data answers the list view's messages as
// one of items does, both kinds the same.
TEST(ListViewKind, RowsHeldAsDataReadAndChangeLikeItems) {
  for (const DWORD style : {DWORD{0}, DWORD{LVS_OWNERDATA}}) {
    SCOPED_TRACE(style);
    ControlRow row{.kind = &ListViewKind, .name = "超级列表框_表", .x = 10, .y = 10, .width = 300, .height = 200,
                   .style = style};
    KindsForm form({row});
    std::vector<intptr_t> current;
    form.Bind("超级列表框_表", Event::SelectionChanged, [&](const EventArgs& args) { current.push_back(args.item); });
    ASSERT_TRUE(form.Create());
    auto* list = form.FindAs<ListView>("超级列表框_表");
    ASSERT_NE(list, nullptr);
    HWND handle = list->Handle();
    for (const char* title : {"序号", "文本", "子匹配文本1"}) list->AddColumn(title, 80);
    list->AppendRows({{"1", "甲", "a"}, {"2", "乙"}, {"3", "丙丙丙丙丙丙", "c"}});
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ(ListView_GetItemCount(handle), 3);
    EXPECT_EQ(ItemText(handle, 0, 1), "甲");
    EXPECT_EQ(ItemText(handle, 1, 2), "");  // a cell the row does not have
    EXPECT_EQ(list->Cell(2, 2), "c");
    // A buffer too small gets the text cut to it, as the list cuts its own.
    EXPECT_EQ(ItemText(handle, 2, 1, 4), "丙丙丙");
    EXPECT_TRUE(list->SetCell(1, 2, "b"));
    EXPECT_EQ(ItemText(handle, 1, 2), "b");
    EXPECT_FALSE(list->SetCell(3, 0, "x"));
    // The cells right of a removed column move one column to the left.
    EXPECT_TRUE(list->RemoveColumn(1));
    EXPECT_EQ(ItemText(handle, 2, 1), "c");
    EXPECT_TRUE(list->RemoveRow(0));
    EXPECT_EQ(list->Cell(0, 0), "2");
    EXPECT_EQ(list->AddRow(), 2);
    EXPECT_TRUE(list->SetCell(2, 0, "中文 4"));
    // Typing goes to the next row whose first cell begins with the text.
    LVFINDINFOW find{};
    find.flags = LVFI_PARTIAL | LVFI_WRAP;
    const auto findFromStart = [&](const wchar_t* text) {
      find.psz = text;
      return SendMessageW(handle, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
    };
    EXPECT_EQ(findFromStart(L"中文"), 2);
    EXPECT_EQ(findFromStart(L"9"), -1);
    // Making a row current is the list's event.
    ListView_SetItemState(handle, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(current, std::vector<intptr_t>{1});
    EXPECT_EQ(list->CurrentRow(), 1);
    list->SetRowCount(1);
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->CurrentRow(), -1);
    list->Clear();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(ItemText(handle, 0, 0), "");
    EXPECT_EQ(list->ColumnCount(), 2);
    // A list whose window went (with another program's window, while its
    // form was still being made) adds no rows, and does not try for good.
    form.Destroy();
    list->SetRowCount(16);
    EXPECT_EQ(list->RowCount(), 0);
  }
}

// 2x2 RGBA PNG: red, green / blue, (200,100,50) at alpha 128.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D,
    0x24, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x0C, 0x81, 0xF4, 0xFF, 0x13, 0x29, 0x46, 0x0D, 0x00, 0x45, 0x02, 0x07, 0xD9, 0xBD, 0x2D,
    0x37, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

bool Near(uint32_t pixel, uint32_t want, int slack) {
  for (int shift = 0; shift < 32; shift += 8) {
    int a = static_cast<int>((pixel >> shift) & 0xFF);
    int b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > slack) return false;
  }
  return true;
}

TEST(PicturesFromBytes, EveryFormatDecodesToItsSizeAndColours) {
  struct Case {
    const char* what;
    const unsigned char* data;
    size_t size;
    int width, height;
    size_t at;
    uint32_t want;  // 0xAARRGGBB
    int slack;
  };
  const Case cases[] = {
      {"png", kTinyPng, sizeof(kTinyPng), 2, 2, 1, 0xFF00FF00u, 0},
      {"jpeg", kSolidJpeg, sizeof(kSolidJpeg), 16, 16, 100, 0xFFC81E28u, 6},
      {"bmp top left", kTinyBmp, sizeof(kTinyBmp), 2, 2, 0, 0xFFFF0000u, 0},
      {"bmp bottom right", kTinyBmp, sizeof(kTinyBmp), 2, 2, 3, 0xFF0A141Eu, 0},
      {"gif", kTinyGif, sizeof(kTinyGif), 2, 2, 2, 0xFF0000FFu, 0},
      {"gif transparent", kTinyGif, sizeof(kTinyGif), 2, 2, 3, 0x00000000u, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image;
    ASSERT_TRUE(DecodePicture(c.data, c.size, image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    ASSERT_LT(c.at, image.pixels.size());
    EXPECT_TRUE(Near(image.pixels[c.at], c.want, c.slack)) << std::hex << image.pixels[c.at];
  }
  // Damaged files: refused, never read past their end.
  std::vector<unsigned char> wideBmp(kTinyBmp, kTinyBmp + sizeof(kTinyBmp));
  wideBmp[18] = 0xFF;  // width 255 with the bits of 2 pixels
  const Case bad[] = {
      {"jpeg truncated", kSolidJpeg, 40, 0, 0, 0, 0, 0},
      {"bmp truncated", kTinyBmp, sizeof(kTinyBmp) - 4, 0, 0, 0, 0, 0},
      {"bmp too wide", wideBmp.data(), wideBmp.size(), 0, 0, 0, 0, 0},
      {"gif header only", kTinyGif, 6, 0, 0, 0, 0, 0},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    Image image;
    EXPECT_FALSE(DecodePicture(c.data, c.size, image));
    EXPECT_TRUE(image.empty());
  }
}

TEST(PicturesFromBytes, SizeFitsSidesAndPixelCount) {
  struct Case {
    long long width, height;
    bool fits;
  } cases[] = {{1, 1, true},         {8192, 8192, true},  {16384, 1, true},   {1, 16384, true},
               {8192, 8193, false},  {16384, 16384, false}, {16385, 1, false}, {0, 5, false},
               {5, -1, false},       {65535, 65535, false}};
  for (const Case& c : cases) EXPECT_EQ(PictureSizeFits(c.width, c.height), c.fits) << c.width << "x" << c.height;
}

// A PNG of a single IHDR chunk naming the size, with its checksum right, so
// that only the size can make the decoder refuse it.
std::vector<unsigned char> PngHeaderNaming(uint32_t width, uint32_t height) {
  std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  std::vector<unsigned char> chunk = {'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<unsigned char>(v >> shift));
  }
  chunk.insert(chunk.end(), {8, 2, 0, 0, 0});
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : chunk) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  file.insert(file.end(), chunk.begin(), chunk.end());
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<unsigned char>(crc >> shift));
  return file;
}

// Each file refused, with no more than 64 MB set aside meanwhile.
template <class Cases>
void ExpectRefusedWithoutTheirRoom(const Cases& cases) {
  PROCESS_MEMORY_COUNTERS before{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Image image;
    EXPECT_FALSE(DecodePicture(c.file.data(), c.file.size(), image));
    EXPECT_TRUE(image.empty());
  }
  PROCESS_MEMORY_COUNTERS after{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after)));
  EXPECT_LT(after.PeakWorkingSetSize - before.PeakWorkingSetSize, size_t{64} << 20);
}

TEST(PicturesFromBytes, HeadersNamingMorePixelsThanTheLimitAreRefusedBeforeTheirRoomIsTaken) {
  // 16384 x 16384 keeps within the side limit but names a gigabyte of
  // pixels; a file of a few hundred bytes must not make the decoder set it
  // aside (and clear it to grey) before finding the data missing.
  std::vector<unsigned char> jpeg(kSolidJpeg, kSolidJpeg + sizeof(kSolidJpeg));
  const unsigned char frame[] = {0xFF, 0xC0};
  const auto sof = std::search(jpeg.begin(), jpeg.end(), frame, frame + 2);
  ASSERT_NE(sof, jpeg.end());
  sof[5] = 0x40, sof[6] = 0x00, sof[7] = 0x40, sof[8] = 0x00;
  std::vector<unsigned char> bmp(kTinyBmp, kTinyBmp + sizeof(kTinyBmp));
  bmp[18] = 0x00, bmp[19] = 0x40, bmp[22] = 0x00, bmp[23] = 0x40;
  std::vector<unsigned char> gif(kTinyGif, kTinyGif + sizeof(kTinyGif));
  gif[6] = 0x00, gif[7] = 0x40, gif[8] = 0x00, gif[9] = 0x40;
  const std::vector<unsigned char> png = PngHeaderNaming(16384, 16384);
  const std::vector<unsigned char> pngJustOver = PngHeaderNaming(8192, 8193);
  struct Case {
    const char* what;
    const std::vector<unsigned char>& file;
  } cases[] = {{"png", png}, {"png one row over", pngJustOver}, {"jpeg", jpeg}, {"bmp", bmp}, {"gif", gif}};
  ExpectRefusedWithoutTheirRoom(cases);
}

// The file with one more chunk, its checksum right.
std::vector<unsigned char> WithChunk(std::vector<unsigned char> file, const char* type,
                                     const std::vector<unsigned char>& data) {
  std::vector<unsigned char> chunk(type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : chunk) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<unsigned char>(data.size() >> shift));
  file.insert(file.end(), chunk.begin(), chunk.end());
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<unsigned char>(crc >> shift));
  return file;
}

TEST(PicturesFromBytes, PngWhoseDataIsShorterThanItsRowsNeedIsRefusedBeforeItsRoomIsTaken) {
  // 8192 x 8192 keeps within the limits, but its 200 MB of rows cannot come
  // out of a few hundred bytes of compressed data, nor out of several
  // chunks of it that are all too short together.
  const std::vector<unsigned char> start = {0x78, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00};  // a stored block begins
  std::vector<unsigned char> data = start;
  data.resize(520, 0);
  const auto forged = WithChunk(WithChunk(PngHeaderNaming(8192, 8192), "IDAT", data), "IEND", {});
  std::vector<unsigned char> split = PngHeaderNaming(8192, 8192);
  for (int i = 0; i < 8; ++i) split = WithChunk(split, "IDAT", i ? std::vector<unsigned char>(20000, 0) : data);
  split = WithChunk(split, "IEND", {});
  struct Case {
    const char* what;
    const std::vector<unsigned char>& file;
  } cases[] = {{"one chunk", forged}, {"eight chunks", split}};
  ExpectRefusedWithoutTheirRoom(cases);
  // A picture's data split over two chunks counts whole.
  std::vector<unsigned char> tiny(kTinyPng, kTinyPng + 33);  // signature and header
  const std::vector<unsigned char> idat(kTinyPng + 41, kTinyPng + 41 + 0x15);
  tiny = WithChunk(tiny, "IDAT", std::vector<unsigned char>(idat.begin(), idat.begin() + 10));
  tiny = WithChunk(tiny, "IDAT", std::vector<unsigned char>(idat.begin() + 10, idat.end()));
  tiny = WithChunk(tiny, "IEND", {});
  Image image;
  ASSERT_TRUE(DecodePicture(tiny.data(), tiny.size(), image));
  EXPECT_EQ(image.width, 2);
}

// A PNG of one row of 16-bit RGB pixels, its row stored without
// compression, with `chunks` (type and data) before the data.
std::vector<unsigned char> Png16Row(const std::vector<std::array<uint16_t, 3>>& pixels,
                                    const std::vector<std::pair<const char*, std::vector<unsigned char>>>& chunks) {
  std::vector<unsigned char> file = PngHeaderNaming(static_cast<uint32_t>(pixels.size()), 1);
  file[24] = 16;  // bit depth
  // The header's checksum again, over its type and data.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 12; i < 29; ++i) {
    crc ^= file[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  for (const auto& [type, data] : chunks) file = WithChunk(file, type, data);
  std::vector<unsigned char> row = {0};  // no filter
  for (const auto& pixel : pixels) {
    for (uint16_t sample : pixel) row.insert(row.end(), {static_cast<unsigned char>(sample >> 8), static_cast<unsigned char>(sample)});
  }
  uint32_t a = 1, b = 0;
  for (unsigned char byte : row) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  const auto n = static_cast<uint16_t>(row.size());
  std::vector<unsigned char> zlib = {0x78, 0x01, 0x01, static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                     static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8)};
  zlib.insert(zlib.end(), row.begin(), row.end());
  for (int shift = 24; shift >= 0; shift -= 8) zlib.push_back(static_cast<unsigned char>(((b << 16) | a) >> shift));
  return WithChunk(WithChunk(file, "IDAT", zlib), "IEND", {});
}

TEST(PicturesFromBytes, SixteenBitPngSamplesComeToEightBitsAsTheFileSaysTheyAreEncoded) {
  // Without a gAMA or sRGB chunk the samples are read as sRGB, as 8-bit
  // ones are and as any viewer reads them: each one scaled, v / 257
  // rounded. A file's own chunk still decides: gAMA 1.0 says its samples
  // are linear light, brightened on the way to the screen.
  const std::vector<std::array<uint16_t, 3>> pixels = {
      {32750, 257, 16550}, {0, 65535, 128 * 257}, {65535, 0, 1000}};
  const std::vector<unsigned char> linearGamma = {0x00, 0x01, 0x86, 0xA0};  // 100000: 1.0
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::vector<unsigned char>>> chunks;
    uint32_t expected[3];
  } cases[] = {
      {"no gAMA or sRGB", {}, {0xFF7F0140u, 0xFF00FF80u, 0xFFFF0004u}},
      {"sRGB", {{"sRGB", {0}}}, {0xFF7F0140u, 0xFF00FF80u, 0xFFFF0004u}},
      {"gAMA 1.0", {{"gAMA", linearGamma}}, {0xFFBA1488u, 0xFF00FFBAu, 0xFFFF0026u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<unsigned char> file = Png16Row(pixels, c.chunks);
    Image image;
    ASSERT_TRUE(DecodePicture(file.data(), file.size(), image));
    ASSERT_EQ(image.width, 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
      EXPECT_TRUE(Near(image.pixels[i], c.expected[i], 1)) << i << ": " << std::hex << image.pixels[i];
    }
  }
}

TEST(PicturesFromBytes, SixteenBitPngsOfEveryKindShowAsImageMagickDecodesThem) {
  // RGB, RGBA, grey and grey with alpha, each stored plain and Adam7-
  // interlaced, with no colour chunk, with sRGB and with gAMA 1/2.2: every
  // file of a kind holds the same samples, and decodes to the 8-bit pixels
  // ImageMagick gives for it, alpha multiplied in as the decoder does.
  // Interlaced 16-bit files are the ones libpng's simplified reader mangles.
  std::map<std::string, const test::EmbeddedFile*> reference;
  std::vector<const test::EmbeddedFile*> pictures;
  for (const test::EmbeddedFile& file : test::Png16Fixtures()) {
    if (file.name.ends_with(".rgba")) reference[file.name.substr(0, file.name.size() - 5)] = &file;
    else pictures.push_back(&file);
  }
  ASSERT_EQ(reference.size(), 4u);
  ASSERT_EQ(pictures.size(), 24u);
  for (const test::EmbeddedFile* file : pictures) {
    SCOPED_TRACE(file->name);
    const std::string kind = file->name.substr(0, file->name.find(file->name.find("_plain") != std::string::npos ? "_plain" : "_adam7"));
    ASSERT_TRUE(reference.count(kind));
    const test::EmbeddedFile& rgba = *reference[kind];
    Image image;
    ASSERT_TRUE(DecodePicture(file->data, file->size, image));
    ASSERT_EQ(image.width, 9);
    ASSERT_EQ(image.height, 7);
    ASSERT_EQ(rgba.size, image.pixels.size() * 4);
    int off = 0;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      const unsigned char* p = rgba.data + 4 * i;
      const uint32_t a = p[3];
      const uint32_t want = (a << 24) | (p[0] * a / 255 << 16) | (p[1] * a / 255 << 8) | (p[2] * a / 255);
      if (!Near(image.pixels[i], want, 1)) {
        ++off;
        ADD_FAILURE() << "pixel " << i << ": " << std::hex << image.pixels[i] << " not " << want;
      }
      if (off > 3) break;
    }
  }
}

TEST(PicturesFromBytes, JpegWhoseDataEndsEarlyKeepsItsDecodedRowsAndShowsTheRestGrey) {
  // The solid picture without its end marker and named 4096 rows high: the
  // data runs out in the first rows, and the decoder stops there instead
  // of decoding thousands of rows from nothing.
  std::vector<unsigned char> file(kSolidJpeg, kSolidJpeg + sizeof(kSolidJpeg) - 2);
  const unsigned char frame[] = {0xFF, 0xC0};
  const auto sof = std::search(file.begin(), file.end(), frame, frame + 2);
  ASSERT_NE(sof, file.end());
  sof[5] = 0x10;  // height 0x1000
  sof[6] = 0x00;
  Image image;
  ASSERT_TRUE(DecodePicture(file.data(), file.size(), image));
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 4096);
  EXPECT_TRUE(Near(image.pixels.front(), 0xFFC81E28u, 6)) << std::hex << image.pixels.front();
  EXPECT_EQ(image.pixels.back(), 0xFF808080u);
}

TEST(PicturesFromBytes, ProgressiveJpegTooLargeToHoldWholeIsRefused) {
  // A progressive picture is held whole as coefficients (two bytes per
  // pixel and component) before its first row comes out; the decoder lets
  // libjpeg set aside 512 MB for that, so a forged size over a few hundred
  // bytes cannot make it reserve gigabytes.
  auto withSize = [](int width, int height) {
    std::vector<unsigned char> file(kProgressiveJpeg, kProgressiveJpeg + sizeof(kProgressiveJpeg));
    const unsigned char frame[] = {0xFF, 0xC2};
    auto sof = std::search(file.begin(), file.end(), frame, frame + 2);
    sof[5] = static_cast<unsigned char>(height >> 8);
    sof[6] = static_cast<unsigned char>(height);
    sof[7] = static_cast<unsigned char>(width >> 8);
    sof[8] = static_cast<unsigned char>(width);
    return file;
  };
  Image image;
  ASSERT_TRUE(DecodePicture(kProgressiveJpeg, sizeof(kProgressiveJpeg), image));
  EXPECT_EQ(image.width, 16);
  EXPECT_TRUE(Near(image.pixels[100], 0xFF28A03Cu, 6)) << std::hex << image.pixels[100];
  const auto large = withSize(4000, 3000);  // 72 MB of coefficients
  ASSERT_TRUE(DecodePicture(large.data(), large.size(), image));
  EXPECT_EQ(image.width, 4000);
  EXPECT_EQ(image.height, 3000);
  const auto forged = withSize(12000, 12000);  // 864 MB
  EXPECT_FALSE(DecodePicture(forged.data(), forged.size(), image));
  EXPECT_TRUE(image.empty());
}

TEST(PicturesFromBytes, PictureBoxKeepsTheBytesAndShowsThemWhenTheyAreAPicture) {
  ControlRow box{.kind = &PictureBoxKind, .name = "图片框_图片", .x = 0, .y = 0, .width = 32, .height = 32};
  box.props.backColour = MakeColour(255, 255, 255);
  box.props.stretch = true;
  FormSpec spec = KindsSpec();
  spec.x = 500;
  spec.y = 300;
  spec.width = 60;
  spec.height = 60;
  Form form(spec, {box});
  ASSERT_TRUE(form.Create());
  auto* picture = form.FindAs<PictureBox>("图片框_图片");
  form.Show(SW_SHOWNOACTIVATE);
  auto centre = [&] {
    UpdateWindow(picture->Handle());
    PumpFor(30);
    POINT at{16, 16};
    ClientToScreen(picture->Handle(), &at);
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
  };
  EXPECT_TRUE(picture->SetBytes(Bytes(kSolidJpeg, kSolidJpeg + sizeof(kSolidJpeg))));
  EXPECT_TRUE(picture->HasImage());
  EXPECT_EQ(picture->HeldBytes(), Bytes(kSolidJpeg, kSolidJpeg + sizeof(kSolidJpeg)));
  EXPECT_TRUE(Near(centre(), MakeColour(200, 30, 40), 6));
  // Bytes that are no picture are kept all the same (a zero byte included).
  const Bytes file{'a', 0, 'b'};
  EXPECT_FALSE(picture->SetBytes(file));
  EXPECT_FALSE(picture->HasImage());
  EXPECT_EQ(picture->HeldBytes(), file);
  EXPECT_EQ(centre(), MakeColour(255, 255, 255));
  EXPECT_TRUE(picture->SetImage(kTinyBmp, sizeof(kTinyBmp)));
  EXPECT_EQ(picture->HeldBytes().size(), sizeof(kTinyBmp));
  EXPECT_TRUE(picture->SetBytes({}));
  EXPECT_TRUE(picture->HeldBytes().empty());
  EXPECT_FALSE(picture->HasImage());
}

// Drives the dialog from a second thread by caption and control id, as a
// test program drives it from another process.
std::optional<Text> AnswerDialog(const Text& caption, const Text& entry, int buttonId, bool close = false) {
  std::atomic<bool> stop{false};
  std::thread driver([&] {
    HWND dialog = nullptr;
    for (int i = 0; i < 500 && !dialog && !stop; ++i) {
      // Shown: its controls exist.
      dialog = FindWindowW(L"CorvalaForm", ToWide(caption).c_str());
      if (dialog && !IsWindowVisible(dialog)) dialog = nullptr;
      if (!dialog) Sleep(10);
    }
    if (!dialog) return;
    if (close) {
      PostMessageW(dialog, WM_CLOSE, 0, 0);
      return;
    }
    SendMessageW(GetDlgItem(dialog, 1002), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ToWide(entry).c_str()));
    PostMessageW(GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0);
  });
  std::optional<Text> answer = AskForText(nullptr, caption, "请输入URL地址", "默认");
  stop = true;
  driver.join();
  return answer;
}

TEST(InputDialogForm, GivesTheEntryOnOkAndNothingOnCancelOrClose) {
  EXPECT_EQ(AnswerDialog("访问网络源码", "http://127.0.0.1/中文", 1003), Text("http://127.0.0.1/中文"));
  EXPECT_EQ(AnswerDialog("访问网络源码", "", 1003), Text(""));
  EXPECT_EQ(AnswerDialog("访问网络源码", "x", 1004), std::nullopt);
  EXPECT_EQ(AnswerDialog("访问网络源码", "x", 0, true), std::nullopt);

  InputDialog dialog("标题", "提示文字", "默认文本");
  Text prompt;
  // Enter in the field is OK, with the default text untouched.
  std::thread driver([&] {
    HWND window = nullptr;
    for (int i = 0; i < 500 && !window; ++i, Sleep(10)) {
      window = FindWindowW(L"CorvalaForm", L"\u6807\u9898");
      if (window && !IsWindowVisible(window)) window = nullptr;
    }
    if (!window) return;
    wchar_t text[32] = {};
    GetWindowTextW(GetDlgItem(window, 1001), text, 32);
    prompt = FromWide(text);
    PostMessageW(GetDlgItem(window, 1002), WM_KEYDOWN, VK_RETURN, 0);
  });
  std::optional<Text> seen = dialog.Run();
  driver.join();
  EXPECT_EQ(seen, Text("默认文本"));
  EXPECT_EQ(prompt, Text("提示文字"));
}

}  // namespace
}  // namespace corvala::forms
