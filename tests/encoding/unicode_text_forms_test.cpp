/*
 * Checks the two Unicode text forms: EscapeUnicode, which writes %XX for ASCII bytes and %uXXXX
 * for other characters, with options that keep brackets or punctuation and set the prefix. It also
 * checks the decimal references made by TextToCharRefs and read by CharRefsToText, including how
 * loosely they are read and the GBK lead-byte rule.
 */
#include <gtest/gtest.h>

#include "encoding_tool/unicode_text_forms.h"

namespace corvala {
namespace {

// Letters, digits and @*_+-./ stay as they are. Every other ASCII byte becomes %XX, and other
// characters become %u with four upper-case hex digits, so "’" gives %u2019.
TEST(EscapeUnicode, EscapesEveryCharacterAsEscapeDoes) {
  const struct {
    Text input;
    const char* expected;
  } cases[] = {
      {"abcXYZ019@*_+-./", "abcXYZ019@*_+-./"},
      {"中", "%u4E2D"},
      {"中a b", "%u4E2Da%20b"},
      {"\\", "%5C"},
      {"\\n", "%5Cn"},
      {"a\r\nb", "a%0D%0Ab"},
      {"\n", "%0A"},
      {"'", "%27"},
      {"it's", "it%27s"},
      {"’", "%u2019"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(EscapeUnicode(c.input), c.expected);
  }
}

TEST(EscapeUnicode, OptionsRestoreBracketsPunctuationAndSetThePrefix) {
  EXPECT_EQ(EscapeUnicode("{[(中)]}:,\""), "%7B%5B%28%u4E2D%29%5D%7D%3A%2C%22");
  // The second flag keeps brackets and parentheses; the third keeps the colon, comma and double
  // quote.
  EXPECT_EQ(EscapeUnicode("{[(中)]}:,\"", true), "{[(%u4E2D)]}%3A%2C%22");
  EXPECT_EQ(EscapeUnicode("{[(中)]}:,\"", false, true), "%7B%5B%28%u4E2D%29%5D%7D:,\"");
  // The prefix replaces %u for characters beyond ASCII only.
  EXPECT_EQ(EscapeUnicode("中文", false, false, "\\u"), "\\u4E2D\\u6587");
  // A blank prefix gives %u, and blanks around a prefix are dropped.
  EXPECT_EQ(EscapeUnicode("中文", false, false, "  "), "%u4E2D%u6587");
  EXPECT_EQ(EscapeUnicode("中文", false, false, " %u "), "%u4E2D%u6587");
}

// Each character becomes &# and its decimal code with no semicolon. Text that is only blanks gives
// nothing, but blanks inside other text are kept.
TEST(CharRefs, TextToCharRefs) {
  const struct {
    Text input;
    const char* expected;
  } cases[] = {
      {"中A", "&#20013&#65"},
      {"   ", ""},
      {"", ""},
      {" A", "&#32&#65"},
      {"A\r\n", "&#65&#13&#10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(TextToCharRefs(c.input), c.expected);
  }
}

// Only numbers after &# are read and everything else is dropped. "&#" without digits is skipped, a
// blank or plus sign before the digits is allowed, ';' is ignored, and codes are cut to 16 bits.
TEST(CharRefs, CharRefsToText) {
  const struct {
    Text input;
    Text expected;
  } cases[] = {
      {"&#20013&#65", "中A"},
      {"x&#65", "A"},
      {"no references", ""},
      {"", ""},
      {"&#65&#&#66", "A"},
      {"&#20013;", "中"},
      {"&# 65&#+66", "AB"},
      {"&#65601", "A"},  // 65601 = 0x10041, cut to 16 bits
      {"&#65&#", "A"},
      {"&#abc", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(CharRefsToText(c.input), c.expected);
  }
}

TEST(CharRefs, SeparatorIsNeverFoundInsideADoubleByteCharacter) {
  // GBK A3 26 does not exist, but 0x81-0xFE lead bytes take the next byte
  // with them: "\x81&" is one character, so "#65" is no reference.
  EXPECT_EQ(CharRefsToText("\x81&#65"), "");
}

TEST(CharRefs, RoundTrip) {
  // Full-width punctuation and ASCII survive the round trip alongside Chinese characters.
  const Text text = "编码工具 Encoding 2026，测试！(a+b)";
  EXPECT_EQ(CharRefsToText(TextToCharRefs(text)), text);
}

}  // namespace
}  // namespace corvala
