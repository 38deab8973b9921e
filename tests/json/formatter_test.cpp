#include <gtest/gtest.h>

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
                      TextCase{"", ""}));

TEST(Formatter, UnescapeMayWriteIntoItsInput) {
  Text s = R"(x\ny)";
  UnescapeJsonString(s, s);
  EXPECT_EQ(s, "x\ny");
}

}  // namespace
}  // namespace corvala
