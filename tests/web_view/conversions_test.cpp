// Text conversions between GBK texts, UTF-16 and UTF-8.
#include <gtest/gtest.h>

#include "launcher/web_view/text_conversions.h"

namespace corvala::web_view {
namespace {

// Each case lists the expected bytes as little-endian UTF-16 code units, two bytes per character,
// followed by a two-byte zero terminator; for example "A" gives 'A', 0 and then 0, 0.
TEST(TextToUtf16Test, GivesTheCodeUnitsAndTheTerminator) {
  struct Case {
    Text text;
    Bytes utf16;
  };
  const Case cases[] = {
      {"插件", {0xD2, 0x63, 0xF6, 0x4E, 0, 0}},
      {"", {0, 0}},
      {"A", {'A', 0, 0, 0}},
      // A zero inside the text is converted like any other byte.
      {Text("a\0b", 3), {'a', 0, 0, 0, 'b', 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToUtf16(c.text), c.utf16);
  }
  // Two characters take four bytes, and the terminator adds two more, which makes 6.
  EXPECT_EQ(TextToUtf16("插件").size(), 6u);
  // A null C string converts like an empty text, so the result holds only the terminator.
  EXPECT_EQ(TextToUtf16(static_cast<const char*>(nullptr)), (Bytes{0, 0}));
  EXPECT_EQ(TextToUtf16(static_cast<const char*>("插件")), TextToUtf16(Text("插件")));
  // Another code page when given one.
  EXPECT_EQ(TextToUtf16(Text("\xC3\xA9"), kCodePageUtf8), (Bytes{0xE9, 0, 0, 0}));
}

// Utf16ToText reads the bytes in pairs and stops at the first zero unit; a trailing lone byte is
// dropped, so {'a',0,'b',0,'c'} has two whole units and gives "ab".
TEST(Utf16ToTextTest, EndsAtTheTerminatorAndIgnoresAnOddByte) {
  EXPECT_EQ(Utf16ToText(TextToUtf16("插件")), "插件");
  EXPECT_EQ(Utf16ToText(TextToUtf16("关于我们 Dravesh")), "关于我们 Dravesh");
  EXPECT_EQ(Utf16ToText(Bytes{'a', 0, 'b', 0, 'c'}), "ab");
  // The zero unit at bytes 2 and 3 ends the text, so the 'b' after it is never read.
  EXPECT_EQ(Utf16ToText(Bytes{'a', 0, 0, 0, 'b', 0}), "a");
  EXPECT_EQ(Utf16ToText(Bytes{}), "");
  EXPECT_EQ(Utf16ToText(Bytes{'x'}), "");
  EXPECT_EQ(Utf16ToText(Bytes{0xE9, 0}, kCodePageUtf8), "\xC3\xA9");
}

// A null pointer converts like an empty string.
TEST(WideCStringToTextTest, ConvertsWithCodePage936ByDefault) {
  EXPECT_EQ(WideCStringToText(L"联系作者"), "联系作者");
  EXPECT_EQ(WideCStringToText(L"官方Ｑ群"), "官方Ｑ群");
  EXPECT_EQ(WideCStringToText(L""), "");
  EXPECT_EQ(WideCStringToText(nullptr), "");
  EXPECT_EQ(WideCStringToText(L"插件", kCodePageUtf8), "\xE6\x8F\x92\xE4\xBB\xB6");
}

TEST(GbkToUtf8Test, AsciiStaysAndChineseBecomesUtf8) {
  EXPECT_EQ(GbkToUtf8("proxy.example:8080"), "proxy.example:8080");
  EXPECT_EQ(GbkToUtf8("插件"), "\xE6\x8F\x92\xE4\xBB\xB6");
  EXPECT_EQ(GbkToUtf8(""), "");
}

}  // namespace
}  // namespace corvala::web_view
