// The reply text box in a real window of this process: a reply's bytes come
// back exactly, and its selection counts characters (a double-byte
// character and a CR LF one each) for the form and for the edit messages
// another program sends, whatever Scintilla counts in bytes.
#include <windows.h>
#include <richedit.h>

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/forms/form.h"
#include "http_tool/reply_text_box.h"

namespace corvala {
namespace {

forms::FormSpec BoxSpec() {
  forms::FormSpec spec;
  spec.x = 40;
  spec.y = 40;
  spec.width = 500;
  spec.height = 300;
  return spec;
}

struct BoxForm : forms::Form {
  BoxForm()
      : Form(BoxSpec(), {{.kind = &ReplyTextBoxKind, .name = "编辑框_返回数据", .width = 400, .height = 200}}) {}
  ReplyTextBox* Box() const { return FindAs<ReplyTextBox>("编辑框_返回数据"); }
};

class ReplyTextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form_.Create());
    box = form_.Box();
    ASSERT_NE(box, nullptr);
    hwnd = box->Handle();
  }
  // Scintilla's own selection, in bytes.
  std::pair<long, long> ByteSelection() const {
    return {static_cast<long>(SendMessageW(hwnd, SCI_GETSELECTIONSTART, 0, 0)),
            static_cast<long>(SendMessageW(hwnd, SCI_GETSELECTIONEND, 0, 0))};
  }
  BoxForm form_;
  ReplyTextBox* box = nullptr;
  HWND hwnd = nullptr;
};

TEST_F(ReplyTextBoxTest, KeepsEveryByteOfAReply) {
  const Text replies[] = {
      "第一行\r\n第二行\n第三行\r第四行\r\n",     // each kind of line break as it came
      "\x80\xFF a\x81\x7F\xD6\r\n\xFE",           // bytes that form no GBK character
      "{\\rtf1 不是格式}",                        // never read as anything but text
      std::string(3'000'000, 'x') + "\n中文尾",  // long, on one line
      "",
  };
  for (const Text& reply : replies) {
    SCOPED_TRACE(reply.substr(0, 16));
    box->ReplaceText(reply);
    EXPECT_EQ(box->BoxText(), reply);
    EXPECT_EQ(box->IsEmpty(), reply.empty());
  }
  box->ReplaceText("回复");
  EXPECT_FALSE(SendMessageW(hwnd, EM_CANUNDO, 0, 0)) << "a reply is no step to undo";
}

TEST_F(ReplyTextBoxTest, SelectionCountsCharactersAfterDoubleByteTextAndLineBreaks) {
  // a0 b1 c2 中3 CRLF4 中5 LF6 \x80 7 d8: bytes 0 1 2 3 5 7 9 10 11.
  box->ReplaceText("abc中\r\n中\n\x80" "d");
  struct Case {
    CharRange chars;
    long startByte, endByte;
  } cases[] = {
      {{0, 3}, 0, 3}, {{3, 2}, 3, 7}, {{5, 1}, 7, 9}, {{6, 3}, 9, 12},
      {{8, 0}, 11, 11}, {{9, 0}, 12, 12},
      {{20, 5}, 12, 12},  // past the end: the caret at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chars.start);
    box->SetSelection(c.chars);
    EXPECT_EQ(ByteSelection(), std::make_pair(c.startByte, c.endByte));
    const CharRange back = box->Selection();
    EXPECT_EQ(back.start, std::min(c.chars.start, 9));
    EXPECT_EQ(back.start + back.length, std::min(c.chars.start + c.chars.length, 9));
  }

  // The edit messages another program sends count characters as well.
  SendMessageW(hwnd, EM_SETSEL, 5, 7);
  EXPECT_EQ(ByteSelection(), std::make_pair(7L, 10L));
  DWORD start = 0, end = 0;
  EXPECT_EQ(SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
            MAKELRESULT(5, 7));
  EXPECT_EQ(start, 5u);
  EXPECT_EQ(end, 7u);
  CHARRANGE range{3, 4};
  SendMessageW(hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(ByteSelection(), std::make_pair(3L, 5L));
  CHARRANGE got{};
  SendMessageW(hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.cpMin, 3);
  EXPECT_EQ(got.cpMax, 4);
  SendMessageW(hwnd, EM_SETSEL, 0, -1);
  EXPECT_EQ(ByteSelection(), std::make_pair(0L, 12L)) << "0 to -1 selects everything";
  SendMessageW(hwnd, EM_SETSEL, 4, -1);
  EXPECT_EQ(ByteSelection(), std::make_pair(5L, 12L)) << "to -1: to the end";
  SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(SendMessageW(hwnd, SCI_GETSELECTIONEMPTY, 0, 0), TRUE) << "from -1: nothing selected";
}

// The clipboard's text, as GBK.
Text ClipboardText() {
  Text text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = FromWide(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

TEST_F(ReplyTextBoxTest, ALineOfMegabytesShowsInPiecesButIsReadSelectedAndCopiedAsItCame) {
  Text reply = "头\r\n";
  for (int i = 0; reply.size() < 1'200'000; ++i) reply += std::to_string(i) + " 中文abc ";
  reply += "\n尾";
  const size_t middle = reply.find(" 54321 ") + 1;
  ASSERT_NE(middle, Text::npos + 1);
  const CharRange chars{GbkCharCount(std::string_view(reply).substr(0, middle)), 5};
  auto check = [&](const char* how) {
    SCOPED_TRACE(how);
    EXPECT_TRUE(box->ShowsPieces());
    // Its own lines are many, none of them long.
    EXPECT_GT(SendMessageW(hwnd, SCI_GETLINECOUNT, 0, 0), 50);
    EXPECT_EQ(box->BoxText(), reply);
    EXPECT_EQ(SendMessageW(hwnd, SCI_GETLENGTH, 0, 0), static_cast<LRESULT>(reply.size()));
    const std::wstring wide = ToWide(reply);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(wide.size()));
    std::wstring got(wide.size() + 1, L'\0');
    got.resize(static_cast<size_t>(SendMessageW(hwnd, WM_GETTEXT, got.size(), reinterpret_cast<LPARAM>(got.data()))));
    EXPECT_TRUE(got == wide);
    // A selection deep in the long line, in characters and in bytes.
    box->SetSelection(chars);
    EXPECT_EQ(box->Selection(), chars);
    EXPECT_EQ(ByteSelection(), std::make_pair(static_cast<long>(middle), static_cast<long>(middle + 5)));
    SendMessageW(hwnd, SCI_SETSEL, middle, middle + 5);
    EXPECT_EQ(box->Selection(), chars);
    // Copied as it came, without the pieces' line breaks.
    const size_t from = reply.find(" 50000 ") + 1;
    const size_t to = reply.find(" 56000 ") + 1;
    SendMessageW(hwnd, SCI_SETSEL, from, to);
    SendMessageW(hwnd, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), reply.substr(from, to - from));
    // Read back as it came too: the selected text, and a range over piece
    // starts, each with a zero after it.
    const std::string expected = reply.substr(from, to - from);
    for (UINT get : {UINT{SCI_GETSELTEXT}, UINT{EM_GETSELTEXT}, UINT{SCI_GETTEXTRANGE}}) {
      SCOPED_TRACE(get);
      // Room to spare: the pieces' line breaks would make it longer.
      std::string got(2 * expected.size(), 'z');
      Sci_TextRange range{{static_cast<Sci_PositionCR>(from), static_cast<Sci_PositionCR>(to)}, got.data()};
      const LPARAM out = get == SCI_GETTEXTRANGE ? reinterpret_cast<LPARAM>(&range) : reinterpret_cast<LPARAM>(got.data());
      const auto length = static_cast<size_t>(SendMessageW(hwnd, get, 0, out));
      ASSERT_LT(length, got.size());
      EXPECT_EQ(length, expected.size());
      EXPECT_EQ(got[length], '\0');
      got.resize(length);
      EXPECT_TRUE(got == expected);
    }
    EXPECT_EQ(SendMessageW(hwnd, SCI_GETSELTEXT, 0, 0), static_cast<LRESULT>(expected.size()));
    EXPECT_TRUE(SendMessageW(hwnd, SCI_GETREADONLY, 0, 0)) << "typing would part what shows from what it holds";
  };
  box->ReplaceText(reply);
  check("replaced");
  box->ReplaceText("短回复");
  EXPECT_FALSE(box->ShowsPieces());
  EXPECT_FALSE(SendMessageW(hwnd, SCI_GETREADONLY, 0, 0));
  EXPECT_EQ(box->BoxText(), "短回复");
  // Set by another program as an edit box is, it is pieced all the same.
  ASSERT_TRUE(SetWindowTextW(hwnd, ToWide(reply).c_str()));
  check("set as a window text");
}

}  // namespace
}  // namespace corvala
