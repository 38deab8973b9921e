/*
 * Tests writing a document's nodes back to JSON text with ToJsonText, escaping text with
 * EscapeJsonString, and reading indexes with ParseIndexText. Table-driven cases parse a text,
 * write a target compactly or pretty, and check both the returned count of written nodes and the
 * output. Pretty output indents with tabs and ends lines with CRLF. A node array built by hand is
 * swapped into a document to check how literals are written by type, and random documents must
 * parse back to the same nodes after writing.
 */
#include <gtest/gtest.h>

#include "json_tool/json_document.h"
#include "json_tool/json_serialiser.h"
#include "tests/json/json_test_support.h"

namespace corvala {
namespace {

constexpr const char* kBase = R"({"a":[10,20,30],"b":{"x":1}})";

// Naming selects naming-mode parsing, target is the path to write, and written is the node count
// ToJsonText returns.
struct WriteCase {
  const char* text;
  bool naming;
  const char* target;
  bool pretty;
  int32_t written;
  const char* out;
};

class WriteCases : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteCases, GiveThisText) {
  const WriteCase& c = GetParam();
  JsonDocument doc;
  doc.ParseText(c.text, true, c.naming);
  // The seed shows that a target that is not found ("zz") leaves the output untouched.
  Text out = "unchanged";
  // For kBase, written is 7: root, a, its three numbers, b and x.
  EXPECT_EQ(doc.ToJsonText(c.target, out, c.pretty), c.written);
  EXPECT_EQ(out, c.out);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Serialiser, WriteCases, ::testing::Values(
  WriteCase{kBase, false, "", false, 7, kBase},
  WriteCase{kBase, false, "", true, 7,
            "{\r\n"
            "\t\"a\":\t\r\n"
            "\t[\r\n"
            "\t\t10,\r\n"
            "\t\t20,\r\n"
            "\t\t30\r\n"
            "\t],\r\n"
            "\t\"b\":\t\r\n"
            "\t{\r\n"
            "\t\t\"x\":\t1\r\n"
            "\t}\r\n"
            "}"},
  WriteCase{kBase, false, "b", false, 2, R"("b":{"x":1})"},
  WriteCase{kBase, false, "a[0]", false, 1, "10\r\n"},
  WriteCase{kBase, false, "b.x", true, 1, "\"x\":\t1\r\n"},
  WriteCase{"{}", false, "", false, 1, "{}\r\n"},
  WriteCase{"{}", false, "", true, 1, "{\r\n\r\n}\r\n"},
  WriteCase{kBase, false, "zz", false, 0, "unchanged"},
  WriteCase{R"("a":1,"b":2)", true, "", false, 1, "\"a\":1\r\n"},
  WriteCase{R"([[[]],{"k":[{}]}])", false, "", false, 6, R"([[[]],{"k":[{}]}])"},
  WriteCase{R"({"s":"x\"\u4e2d","n":-1.5e3,"t":true,"z":null})", false, "", false, 5,
            R"({"s":"x\"\u4e2d","n":-1.5e3,"t":true,"z":null})"}
));
// clang-format on

TEST(Serialiser, LiteralsAreWrittenByTheirType) {
  JsonNodeArray nodes;
  // The array node's value "[ 3 ]" is not written out: only its elements appear.
  nodes.Append({"", "[ 3 ]", 1, kJsonArray, 0});
  nodes.Append({"[0]", "", 2, kJsonNull, kParentArray});
  nodes.Append({"[1]", "TRUE", 2, kJsonBoolean, kParentArray});
  nodes.Append({"[2]", "x y", 2, kJsonUnquoted, kParentArray});
  JsonDocument doc;
  doc.取全部节点_交换变量(nodes);
  Text out;
  // An empty null value is written as null and "TRUE" as lowercase true. The unquoted value "x y"
  // is written as a quoted string.
  EXPECT_EQ(doc.ToJsonText({}, out), 4);
  EXPECT_EQ(out, R"([null,true,"x y"])");
}

// Both the compact and the pretty form must parse back to identical nodes; seed 3 keeps the 80
// documents fixed.
TEST(SerialiserProperties, ParseWriteParseGivesTheSameNodes) {
  std::mt19937 rng(3);
  for (int k = 0; k < 80; ++k) {
    std::string text = test::RandomJson(rng);
    JsonDocument doc;
    ASSERT_EQ(doc.ParseText(text, true), 0) << text;
    for (bool pretty : {false, true}) {
      Text out;
      doc.ToJsonText({}, out, pretty);
      JsonDocument again;
      ASSERT_EQ(again.ParseText(out, true), 0) << out;
      EXPECT_EQ(test::Dump(again), test::Dump(doc)) << text;
    }
  }
}

struct EscapeCase {
  const char* in;
  bool unicode;
  bool slash;
  const char* out;
};

class EscapeCases : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeCases, MakeTextFitBetweenQuotes) {
  // Seeding the output with "old" checks that escaping replaces the output rather than appending
  // to it.
  Text out = "old";
  EscapeJsonString(GetParam().in, out, GetParam().unicode, GetParam().slash);
  EXPECT_EQ(test::Hex(out), test::Hex(GetParam().out)) << GetParam().in;
}

INSTANTIATE_TEST_SUITE_P(
    Serialiser, EscapeCases,
    ::testing::Values(EscapeCase{"a\"b\\c/d\t", false, false, R"(a\"b\\c/d\t)"},
                      EscapeCase{"a\"b\\c/d\t", false, true, R"(a\"b\\c\/d\t)"},
                      EscapeCase{"\b\n\f\r", false, false, R"(\b\n\f\r)"},
                      EscapeCase{"中", true, false, R"(\u4E2D)"},
                      EscapeCase{"中", false, false, "中"},
                      EscapeCase{"\x01\x7F", true, true, "\x01\x7F"},
                      // The trail byte 0x5C of a GBK character is no backslash.
                      EscapeCase{"\x81\x5C\"", false, false, "\x81\x5C\\\""},
                      EscapeCase{"a\xD6", true, false, "a"}, EscapeCase{"", false, false, ""}));

// Input and output are the same Text, so escaping must not read bytes it has already overwritten.
TEST(Serialiser, EscapeMayWriteIntoItsInput) {
  Text s = "q\"";
  EscapeJsonString(s, s);
  EXPECT_EQ(s, R"(q\")");
}

// A bare or bracketed decimal is accepted; a leading zero, a sign, a space or empty input gives
// -1. Digits inside other text, as in "x7y", are still taken, and a value past 2147483647 gives
// -1.
TEST(Serialiser, ParseIndexText) {
  const std::pair<const char*, int32_t> cases[] = {
      {"3", 3},   {"[3]", 3},  {"0", 0},  {"[0]", 0}, {"12", 12},        {"03", -1},
      {"-1", -1}, {"[-1]", -1}, {"", -1}, {"abc", -1}, {"x7y", 7},       {"+2", -1},
      {" 2", -1}, {"[]", -1},  {"2147483647", 2147483647}, {"[2147483648]", -1},
  };
  for (auto [text, value] : cases) EXPECT_EQ(ParseIndexText(text), value) << text;
}

}  // namespace
}  // namespace corvala
