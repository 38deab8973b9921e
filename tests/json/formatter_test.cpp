#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "framework/gbk_bytes.h"
#include "json_tool/json_formatter.h"
#include "tests/json/json_test_support.h"

namespace corvala {
namespace {

struct TextCase {
  const char* in;
  const char* out;
};

class MinifyCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(MinifyCases, DropTheLayoutOutsideStrings) {
  EXPECT_EQ(MinifyJsonText(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Formatter, MinifyCases,
    ::testing::Values(TextCase{"{ \"a\" : [1, 2] }", R"({"a":[1,2]})"},
                      TextCase{"{\r\n\t\"a b\" :\f 1 }", R"({"a b":1})"},
                      TextCase{"[\"x\ty\"]", R"(["x\ty"])"},
                      // A raw line break ends the string: the rest of the line is
                      // outside and loses its blanks.
                      TextCase{"[\"a b\nc d\"]", R"(["a bcd"])"},
                      TextCase{R"([ "q\" x" , 1 ])", R"(["q\" x",1])"},
                      // 0x81 0x5C is one character: the quote after it ends the string.
                      TextCase{"[ \"\x81\x5C\" , 1 ]", "[\"\x81\x5C\",1]"},
                      TextCase{"", ""}));

// The minifier's rules one byte at a time: the reference for the runs it
// copies whole.
std::string MinifyByteByByte(std::string_view text) {
  std::string out;
  bool inString = false;
  bool escape = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char b = text[i];
    if (b == '"' && !escape) {
      inString = !inString;
      out += b;
    } else if (!inString) {
      if (b != '\t' && b != '\n' && b != '\f' && b != '\r' && b != ' ') out += b;
    } else if (b == '\\') {
      escape = !escape;
      out += b;
    } else if (!escape && b == '\t') {
      out += "\\t";
    } else if (!escape && (b == '\n' || b == '\r')) {
      inString = false;
    } else {
      escape = false;
      const size_t n = GbkCharLength(text, i);
      out.append(text.substr(i, n));
      i += n - 1;
    }
  }
  return out;
}

// Texts made of the bytes every rule turns on: quotes, backslashes, blanks,
// raw breaks, GBK lead bytes and trail bytes that are a backslash or a
// bracket, a lone lead byte at the end.
TEST(Formatter, MinifyGivesWhatTheRulesGiveByteByByte) {
  const char alphabet[] = {'"', '\\', '\t', '\n', '\r', '\f', ' ', 'a', '{', ':', ',', '0',
                           '\x81', '\x5C', '\xB0', '\xA1', '\x7F', '\x40', '\xFE', '\xFF', '\x5D'};
  std::mt19937 rng(23);
  for (int k = 0; k < 20000; ++k) {
    std::string text(rng() % 40, ' ');
    for (char& b : text) b = alphabet[rng() % sizeof(alphabet)];
    ASSERT_EQ(MinifyJsonText(text), MinifyByteByByte(text)) << ::testing::PrintToString(text);
  }
  const std::string document = BeautifyJsonText(test::RandomJson(rng));
  EXPECT_EQ(MinifyJsonText(document), MinifyByteByByte(document));
}

TEST(Formatter, BeautifyLaysOutMembersAndNestedArrays) {
  EXPECT_EQ(BeautifyJsonText(R"({"a":1,"b":[1,2]})"),
            "{\r\n\t\"a\":\t1,\r\n\t\"b\":\t\r\n\t[\r\n\t\t1,\r\n\t\t2\r\n\t]\r\n}");
  EXPECT_EQ(BeautifyJsonText("[[1]]"), "[\r\n\t[\r\n\t\t1\r\n\t]\r\n]");
}

TEST(Formatter, BeautifyKeepsQuirksOfItsLineBreaks) {
  // A comma at depth 0 ends in a bare line break: "[" follows it directly,
  // "{" gets one more line break.
  EXPECT_EQ(BeautifyJsonText("[1],[2]"), "[\r\n\t1\r\n],\r\n[\r\n\t2\r\n]");
  EXPECT_EQ(BeautifyJsonText("{},{}"), "{\r\n\t\r\n},\r\n\r\n{\r\n\t\r\n}");
  // A surplus closer makes the depth negative: no TABs until it is positive.
  EXPECT_EQ(BeautifyJsonText("]],1"), "\r\n]\r\n],\r\n1");
}

TEST(Formatter, BeautifyOfItsOwnOutputIsTheSame) {
  std::mt19937 rng(7);
  for (int k = 0; k < 50; ++k) {
    std::string text = test::RandomJson(rng);
    Text once = BeautifyJsonText(text);
    EXPECT_EQ(BeautifyJsonText(once), once) << text;
    EXPECT_EQ(MinifyJsonText(once), text);
  }
}

// Texts whose layout the measure must follow: brackets that stay on their
// line or not, negative depth, strings with escapes, raw breaks and TABs.
TEST(Formatter, BeautifiedLengthIsTheLengthOfTheResult) {
  const char* texts[] = {"",
                         R"({"a":1,"b":[1,2]})",
                         "[1],[2]",
                         "{},{}",
                         "]],1",
                         "{\"a\":[{\"b\":{}}]}",
                         "[\"x\ty\", \"q\\\" ,\"]",
                         "[\"a\nb\"],{",
                         "\"k\":\t{\r\n}",
                         "\"\x81\x5C\",[1]"};
  for (const char* text : texts) EXPECT_EQ(BeautifiedJsonLength(text), BeautifyJsonText(text).size()) << text;
  std::mt19937 rng(11);
  for (int k = 0; k < 50; ++k) {
    const std::string text = test::RandomJson(rng);
    EXPECT_EQ(BeautifiedJsonLength(text), BeautifyJsonText(text).size()) << text;
  }
}

std::string NestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Formatter, DeepNestingIsMeasuredAndRefusedBeyondTheBound) {
  // Each level's two lines carry its depth in TABs: n levels make
  // n(n - 1) + 7n bytes.
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(BeautifyJsonText(NestedArrays(n)).size(), static_cast<size_t>(n * (n - 1) + 7 * n));
  }
  const uint64_t n = 100000;
  const std::string deep = NestedArrays(static_cast<int>(n));
  EXPECT_EQ(BeautifiedJsonLength(deep), n * (n - 1) + 7 * n);

  Text result = "untouched";
  uint64_t length = 0;
  EXPECT_FALSE(BeautifyJsonTextWithin(deep, kMostBeautifiedJsonBytes, result, length));
  EXPECT_EQ(result, "untouched");
  EXPECT_EQ(length, n * (n - 1) + 7 * n);

  // At the bound the text is laid out; one byte less refuses it.
  const std::string text = R"({"a":[1,{"b":2}]})";
  const uint64_t exact = BeautifyJsonText(text).size();
  EXPECT_FALSE(BeautifyJsonTextWithin(text, exact - 1, result, length));
  EXPECT_EQ(result, "untouched");
  EXPECT_TRUE(BeautifyJsonTextWithin(text, exact, result, length));
  EXPECT_EQ(result, BeautifyJsonText(text));
  EXPECT_EQ(length, exact);
}

TEST(Formatter, NewlineIndent) {
  EXPECT_EQ(NewlineIndent(2), "\r\n\t\t");
  EXPECT_EQ(NewlineIndent(0), "\r\n");
  EXPECT_EQ(NewlineIndent(-1), "\r\n");
}

class UnescapeCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(UnescapeCases, DecodeTheStoredForm) {
  Text result = "old";
  UnescapeJsonString(GetParam().in, result);
  EXPECT_EQ(test::Hex(result), test::Hex(GetParam().out)) << GetParam().in;
  EXPECT_EQ(UnescapedJsonLength(GetParam().in), result.size()) << GetParam().in;
}

TEST_P(UnescapeCases, BeginningsArePrefixesThatNeverCutACharacter) {
  Text full;
  UnescapeJsonString(GetParam().in, full);
  for (size_t most = 0; most <= full.size() + 1; ++most) {
    SCOPED_TRACE(most);
    Text beginning = "old";
    const bool whole = UnescapeJsonStringBeginning(GetParam().in, most, beginning);
    EXPECT_LE(beginning.size(), most);
    EXPECT_EQ(full.compare(0, beginning.size(), beginning), 0) << test::Hex(beginning);
    EXPECT_EQ(whole, beginning == full);
    // Only a character that does not fit is left out: one of at most two bytes.
    if (!whole) {
      EXPECT_GT(beginning.size() + 2, most);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formatter, UnescapeCases,
    ::testing::Values(TextCase{R"(\u4e2d)", "\xD6\xD0"}, TextCase{R"(\u0041)", "A"},
                      TextCase{R"(a\"b)", "a\"b"}, TextCase{R"(\x)", R"(\x)"},
                      TextCase{R"(\u12G4)", R"(\u12G4)"}, TextCase{R"(a\u12)", "a"},
                      TextCase{"a\\", "a"}, TextCase{R"(x\ny\t\/\\\b\f\r)", "x\ny\t/\\\b\f\r"},
                      TextCase{R"(ab\u0000cd)", "ab"},
                      // The trail byte 0x5C of a GBK character starts no escape.
                      TextCase{"\x81\x5Cn", "\x81\x5Cn"}, TextCase{"\\\x81\x5Cn", "\\\x81\x5Cn"},
                      TextCase{R"(\u4e2d\u4e2dx)", "\xD6\xD0\xD6\xD0x"},
                      TextCase{"\xD6\xD0\xD6\xD0\\n", "\xD6\xD0\xD6\xD0\n"},
                      TextCase{"", ""}));

TEST(Formatter, UnescapeMayWriteIntoItsInput) {
  Text s = R"(x\ny)";
  UnescapeJsonString(s, s);
  EXPECT_EQ(s, "x\ny");
}

}  // namespace
}  // namespace corvala
