// Putting a long text into a real rich edit box slice by slice: what comes
// back is exactly what went in, and the user's place in the box stays.
#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <string>

#include "http_tool/reply_box_fill.h"

namespace corvala {
namespace {

TEST(SliceEnd, CutsAfterALineBreakNeverInsideAPair) {
  const std::wstring lines = L"abc\r\ndef\r\nghi";
  const std::wstring noBreaks = std::wstring(10, L'x') + L"\r\n" + std::wstring(9000, L'y');
  std::wstring surrogate(6, L'z');
  surrogate[3] = 0xD83D;
  surrogate[4] = 0xDE00;
  struct Case {
    const std::wstring& text;
    std::size_t from, wanted, end;
  } cases[] = {
      {lines, 0, 2, 5},      // on to the end of the line
      {lines, 5, 1, 10},     // from the next line's start
      {lines, 10, 100, 13},  // the rest
      {lines, 0, 0, 5},      // at least one character
      {noBreaks, 12, 5000, 5012},  // no break near: cut anywhere
      {surrogate, 0, 4, 3},  // not between the two halves
  };
  for (const Case& c : cases) EXPECT_EQ(SliceEnd(c.text, c.from, c.wanted), c.end) << c.from << "+" << c.wanted;
  // Before a LF that follows a CR, when no LF is near enough to cut after.
  std::wstring crlf = std::wstring(8, L'q') + L"\r\n" + std::wstring(5000, L'w');
  EXPECT_EQ(SliceEnd(crlf, 0, 9), 10u);
}

struct Box {
  Box() {
    LoadLibraryW(L"msftedit.dll");
    hwnd = CreateWindowExW(0, L"RICHEDIT50W", L"", WS_POPUP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 0, 0, 400,
                           300, nullptr, nullptr, nullptr, nullptr);
    SendMessageW(hwnd, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  }
  ~Box() { DestroyWindow(hwnd); }
  std::wstring Text() const {
    GETTEXTLENGTHEX ask{GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
    const auto length = SendMessageW(hwnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GETTEXTEX get{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr};
    const auto got = SendMessageW(hwnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(got));
    return text;
  }
  HWND hwnd = nullptr;
};

TEST(RichEditFill, PutsTheWholeTextInExactlyAndKeepsTheUsersPlace) {
  Box box;
  ASSERT_NE(box.hwnd, nullptr);
  // Lines whose CR ends a stream chunk of 4096 bytes, Chinese, a text
  // that begins as RTF would: all must come back as they went in.
  std::wstring text = L"{\\rtf1 not rtf}\r\n";
  while (text.size() < 300000) {
    text += std::wstring(2047 - text.size() % 2048, L'a') + L"\r\n";
    text += L"\x4e2d\x6587 line\r\n";
  }
  RichEditFill fill;
  fill.Start(box.hwnd, text);
  ASSERT_TRUE(fill.Pending()) << "a text this long goes in slice by slice";
  CHARRANGE mine{3, 5};
  SendMessageW(box.hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&mine));
  while (fill.Step()) {
  }
  EXPECT_FALSE(fill.Pending());
  EXPECT_TRUE(box.Text() == text) << box.Text().size() << " characters for " << text.size();
  CHARRANGE now{};
  SendMessageW(box.hwnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&now));
  EXPECT_EQ(now.cpMin, 3);
  EXPECT_EQ(now.cpMax, 5);

  // A short text replaces the long one whole, at once.
  fill.Start(box.hwnd, L"hello");
  EXPECT_FALSE(fill.Pending());
  EXPECT_TRUE(box.Text() == L"hello");
  fill.Start(box.hwnd, L"");
  EXPECT_TRUE(box.Text().empty());
}

}  // namespace
}  // namespace corvala
