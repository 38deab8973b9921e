#include <gtest/gtest.h>

#include "json_tool/json_document.h"
#include "json_tool/json_parser_messages.h"
#include "tests/json/json_test_support.h"

namespace corvala {
namespace {

using test::Dump;

struct ParseCase {
  const char* text;
  bool strict;
  bool naming;
  int32_t code;
  const char* dump;
  int32_t errorPosition = 0;
};

class ParseCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCases, GiveTheseNodes) {
  const ParseCase& c = GetParam();
  JsonDocument doc;
  EXPECT_EQ(doc.ParseText(c.text, c.strict, c.naming), c.code);
  EXPECT_EQ(Dump(doc), c.dump);
  int32_t position = -1;
  doc.GetErrorInfo(nullptr, &position);
  EXPECT_EQ(position, c.errorPosition);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Parser, ParseCases, ::testing::Values(
  ParseCase{"[1,[2],{}]", true, false, 0,
            "=[ 3 ]@1:5/0 | [0]=1@2:1/5 | [1]=[ 1 ]@2:5/5 | [0]=2@3:1/5 | [2]={ 0 }@2:4/5"},
  ParseCase{R"({"a":1})", true, false, 0, "={ 1 }@1:4/0 | a=1@2:1/4"},
  ParseCase{R"({"a":"x" "b":"y"})", true, false, 11, "={ 1 }@1:4/0 | a=x@2:2/4", 10},
  // A blank inside a literal splits it: strict mode stops at the byte after
  // the blank, and closing keeps what came before.
  ParseCase{R"({"a":1 "b":2})", true, false, 63, "={ 1 }@1:4/0 | a=1@2:1/4", 8},
  ParseCase{R"({"a":1,})", true, false, 15, "={ 2 }@1:4/0 | a=1@2:1/4 | =@2:6/4", 8},
  ParseCase{R"({"a":1,})", false, false, 0, "={ 2 }@1:4/0 | a=1@2:1/4 | =@2:6/4"},
  ParseCase{"[1,]", true, false, 44, "=[ 2 ]@1:5/0 | [0]=1@2:1/5 | [1]=@2:6/5", 4},
  ParseCase{"[1,]", false, false, 0, "=[ 2 ]@1:5/0 | [0]=1@2:1/5 | [1]=@2:6/5"},
  ParseCase{"[1,,2]", false, false, 0, "=[ 3 ]@1:5/0 | [0]=1@2:1/5 | [1]=@2:6/5 | [2]=2@2:1/5"},
  // Error 61 first; closing then ends the literal in tolerant mode.
  ParseCase{R"({"a":TRUE})", true, false, 61, "={ 1 }@1:4/0 | a=true@2:3/4", 10},
  ParseCase{R"({"a":TRUE})", false, false, 0, "={ 1 }@1:4/0 | a=true@2:3/4"},
  ParseCase{R"({"a":yes})", false, false, 0, "={ 1 }@1:4/0 | a=yes@2:0/4"},
  ParseCase{R"({"a":1])", true, false, 62, "={ 1 }@1:4/0 | a=1@2:1/4", 7},
  ParseCase{R"({"a":1])", false, false, 0, "={ 1 }@1:4/0 | a=1@2:1/4"},
  ParseCase{"[{}{}]", true, false, 0, "=[ 2 ]@1:5/0 | [0]={ 0 }@2:4/5 | [1]={ 0 }@2:4/5"},
  ParseCase{"{a:1}", false, false, 0, "={ 1 }@1:4/0 | a=1@2:1/4"},
  ParseCase{"{a:1}", true, false, 14, "={ 0 }@1:4/0", 2},
  ParseCase{R"("a":1,"b":"x")", true, true, 0, "a=1@1:1/4 | b=x@1:2/4"},
  ParseCase{R"(xx {"a":1})", false, false, 0, "={ 1 }@1:4/0 | a=1@2:1/4"},
  ParseCase{R"(xx {"a":1})", true, false, 2, "", 1},
  // A text cut short is refused in strict mode at its end, and closed as far
  // as tolerant mode closes it.
  ParseCase{R"({"a":"x)", true, false, 91, "={ 1 }@1:4/0 | a=x@2:2/4", 7},
  ParseCase{"[1,[2", true, false, 91, "=[ 2 ]@1:5/0 | [0]=1@2:1/5 | [1]=[ 1 ]@2:5/5 | [0]=2@3:1/5", 5},
  // Cut right after the colon: the object and the member stay open.
  ParseCase{R"({"a":)", true, false, 91, "=@1:4/0 | a=@2:0/4", 5},
  ParseCase{R"({"a":"x\"y"})", true, false, 0, R"(={ 1 }@1:4/0 | a=x\"y@2:2/4)"},
  ParseCase{R"({"a":"x\\"})", true, false, 0, R"(={ 1 }@1:4/0 | a=x\\@2:2/4)"},
  // Strict mode reads a name as a JSON string: the escaped quote is part of
  // it, kept as written.
  ParseCase{R"({"a\"b":1})", true, false, 0, R"(={ 1 }@1:4/0 | a\"b=1@2:1/4)"},
  // The first member of an object may be empty in strict mode; one that
  // follows a comma may not.
  ParseCase{R"({"a":})", true, false, 0, "={ 1 }@1:4/0 | a=@2:6/4"},
  ParseCase{R"({"a":1,"b":})", true, false, 51, "=@1:4/0 | a=1@2:1/4 | b=@2:0/4", 12},
  ParseCase{R"({"a":1,"b":})", false, false, 0, "={ 2 }@1:4/0 | a=1@2:1/4 | b=@2:6/4"},
  ParseCase{R"({"a":1}  x)", true, false, 1, "={ 1 }@1:4/0 | a=1@2:1/4", 10},
  ParseCase{"[1\n,2]", true, false, 0, "=[ 2 ]@1:5/0 | [0]=1@2:1/5 | [1]=2@2:1/5"},
  ParseCase{"[t r ue, 1 2]", false, false, 0, "=[ 2 ]@1:5/0 | [0]=true@2:3/5 | [1]=12@2:1/5"},
  ParseCase{"[1 2]", true, false, 63, "=[ 1 ]@1:5/0 | [0]=1@2:1/5", 4},
  ParseCase{"[1}", true, false, 62, "=[ 1 ]@1:5/0 | [0]=1@2:1/5", 3},
  ParseCase{"[}", true, false, 41, "=[ 0 ]@1:5/0", 2},
  ParseCase{"[,1]", true, false, 43, "=[ 0 ]@1:5/0", 2},
  ParseCase{"[1 \"a\"]", true, false, 63, "=[ 1 ]@1:5/0 | [0]=1@2:1/5", 4},
  ParseCase{"[\"a\" 1]", true, false, 42, "=[ 1 ]@1:5/0 | [0]=a@2:2/5", 6},
  ParseCase{R"({"a" 1})", true, false, 31, "=@1:4/0 | a=@2:0/4", 6},
  ParseCase{"{\"a\tb\":1}", true, false, 21, "=@1:4/0 | a=@2:0/4", 4},
  ParseCase{"{\"a\tb\":1}", false, false, 0, R"(={ 1 }@1:4/0 | a\tb=1@2:1/4)"},
  ParseCase{"[\"a\tb\"]", true, false, 71, "=[ 1 ]@1:5/0 | [0]=a@2:2/5", 4},
  ParseCase{"[\"a\tb\"]", false, false, 0, R"(=[ 1 ]@1:5/0 | [0]=a\tb@2:2/5)"},
  // A raw line break ends a string in tolerant mode; the rest of the line
  // is read as JSON again.
  ParseCase{"[\"ab\ncd\"]", false, false, 0, "=[ 2 ]@1:5/0 | [0]=ab@2:2/5 | [1]=cd\"@2:0/5"},
  ParseCase{R"({,"a":1})", true, false, 13, "={ 0 }@1:4/0", 2},
  ParseCase{R"({"a":1}])", true, false, 1, "={ 1 }@1:4/0 | a=1@2:1/4", 8},
  // The wrong closer is taken for the right one; the brace after it is then
  // a byte after the end.
  ParseCase{R"({"a":1]})", false, false, 1, "={ 1 }@1:4/0 | a=1@2:1/4", 8},
  // Lower-casing leaves double-byte characters alone (0x41 is an "A" and a trail byte).
  ParseCase{"[X\x81\x41]", false, false, 0, "=[ 1 ]@1:5/0 | [0]=x\x81\x41@2:0/5"},
  ParseCase{"", true, false, 0, ""},
  ParseCase{"   ", true, false, 0, ""}
));
// clang-format on

TEST(Parser, ErrorPositionLineAndColumnCountBytesAndLineFeeds) {
  JsonDocument doc;
  ASSERT_EQ(doc.ParseText(R"({"a":"x" "b":"y"})", true), 11);
  int32_t position = 0, line = -1, column = -1;
  EXPECT_EQ(doc.GetErrorInfo(nullptr, &position, &line, &column), 11);
  EXPECT_EQ(position, 10);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 10);

  // CR is not counted in the column; LF starts a new line.
  ASSERT_EQ(doc.ParseText("{\r\n\"a\":1,\r\n  x}", true), 14);
  doc.GetErrorInfo(nullptr, &position, &line, &column);
  EXPECT_EQ(position, 14);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 3);
}

TEST(Parser, MessagesAreTheseGbkBytes) {
  JsonDocument doc;
  Text message;
  doc.ParseText(R"({"a":1])", true);
  doc.GetErrorInfo(&message);
  EXPECT_EQ(test::Hex(message),
            "B6 D4 CF F3 BD E1 CA F8 B7 FB CE DE B7 A8 C6 A5 C5 E4 A3 AC B2 BB D3 A6 B8 C3 CE AA "
            "A3 BA 5D 2C B6 F8 D3 A6 B8 C3 CE AA A3 BA 7D 0D 0A B5 F7 D3 C3 B7 BD B7 A8 3A B6 D4 "
            "CF F3 D6 B5 5F BB F1 C8 A1 C6 E4 CB FB 28 29");

  doc.ParseText(R"(xx {"a":1})", true);
  doc.GetErrorInfo(&message);
  EXPECT_EQ(test::Hex(message),
            "4A 53 4F 4E B4 FA C2 EB C6 F0 CA BC CE C4 B1 BE D3 A6 B8 C3 D2 D4 B4 F3 C0 A8 BA C5 "
            "A1 B0 7B A1 B1 BB F2 D5 DF B7 BD C0 A8 BA C5 A1 B0 5B A1 B1 BF AA CD B7 0D 0A B5 F7 "
            "D3 C3 B7 BD B7 A8 3A BC D3 C8 EB 6A 73 6F 6E D7 D6 BD DA BC AF 28 29");

  doc.ParseText(R"({"a":TRUE})", true);
  doc.GetErrorInfo(&message);
  EXPECT_EQ(test::Hex(message),
            "B3 C9 D4 B1 D6 B5 C0 E0 D0 CD CE DE B7 A8 C8 B7 B6 A8 A3 AC BF C9 C4 DC C8 B1 C9 D9 "
            "D2 FD BA C5 BB F2 D5 DF B4 F3 D0 A1 D0 B4 B4 ED CE F3 A3 AC 28 D7 A2 D2 E2 A3 BA C2 "
            "DF BC AD D0 CD 5C BF D5 6E 75 6C 6C C0 E0 D0 CD D6 BB BD D3 CA DC D0 A1 D0 B4 29 A3 "
            "AC B4 ED CE F3 D6 B5 A3 BA 54 52 55 45 0D 0A B5 F7 D3 C3 B7 BD B7 A8 3A B6 D4 CF F3 "
            "D6 B5 5F BB F1 C8 A1 C6 E4 CB FB 28 29");

  doc.ParseText(R"({"a":1,"b":})", true);
  doc.GetErrorInfo(&message);
  EXPECT_EQ(message, Text("获取对象值时发现成员结束符“}”，不允许成员值全空(空类型请赋予“null”)\r\n"
                          "调用方法:对象值_准备获取()"));
}

TEST(Parser, AFailedDocumentRefusesInputUntilReset) {
  JsonDocument doc;
  ASSERT_EQ(doc.ParseText("[1}", true), 62);
  std::string before = Dump(doc);
  EXPECT_EQ(doc.AddJsonText(",2]"), 62);
  EXPECT_EQ(Dump(doc), before);
  int32_t position = 0;
  doc.GetErrorInfo(nullptr, &position);
  EXPECT_EQ(position, 3);
  doc.ResetDocument();
  EXPECT_EQ(doc.GetErrorInfo(), 0);
  EXPECT_EQ(doc.AddJsonText("[2]", true), 0);
  EXPECT_EQ(Dump(doc), "=[ 1 ]@1:5/0 | [0]=2@2:1/5");
}

TEST(Parser, CompletenessFollowsTheOpenStates) {
  JsonDocument doc;
  EXPECT_FALSE(doc.IsComplete());
  doc.AddJsonText(R"({"a":[1)", true);
  EXPECT_FALSE(doc.IsComplete());
  doc.AddJsonText("]}");
  EXPECT_TRUE(doc.IsComplete());
  EXPECT_EQ(doc.AddJsonText("  \r\n"), 0);
  EXPECT_EQ(doc.AddJsonText(" ,"), 1);

  // Naming mode keeps the outermost object open for good.
  doc.ParseText(R"("a":1,"b":"x")", true, true);
  EXPECT_TRUE(doc.IsComplete());
  EXPECT_EQ(doc.AddJsonText("}"), 81);
  EXPECT_EQ(Dump(doc), "a=1@1:1/4 | b=x@1:2/4");
}

TEST(Parser, ClosingCompletesStringsAndLiteralsButNotNamesOrColons) {
  JsonDocument doc;
  doc.ResetDocument();
  doc.AddJsonText(R"({"a":"x)", true);
  EXPECT_TRUE(doc.CloseOpenStructures());
  EXPECT_TRUE(doc.IsComplete());
  EXPECT_EQ(Dump(doc), "={ 1 }@1:4/0 | a=x@2:2/4");

  doc.ResetDocument();
  doc.AddJsonText(R"({"a":)", true);
  EXPECT_TRUE(doc.CloseOpenStructures());
  EXPECT_FALSE(doc.IsComplete());
  EXPECT_EQ(Dump(doc), "=@1:4/0 | a=@2:0/4");

  // An open escape gets its backslash doubled so that the string closes.
  doc.ResetDocument();
  doc.AddJsonText(R"(["x\)", true);
  doc.CloseOpenStructures();
  EXPECT_EQ(Dump(doc), R"(=[ 1 ]@1:5/0 | [0]=x\\@2:2/5)");

  EXPECT_FALSE(JsonDocument().CloseOpenStructures());
}

// Texts that end before their JSON does.
struct TruncationCase {
  const char* text;
  int32_t line;
  int32_t column;
  const char* dump;  // the tree either mode leaves
};

// clang-format off
const TruncationCase kTruncations[] = {
  {R"({"a":"xy)", 0, 8, "={ 1 }@1:4/0 | a=xy@2:2/4"},
  {R"({"a":["x\)", 0, 9, R"(={ 1 }@1:4/0 | a=[ 1 ]@2:5/4 | [0]=x\\@3:2/5)"},
  {R"({"ab)", 0, 4, "=@1:4/0 | ab=@2:0/4"},
  {R"({"ab")", 0, 5, "=@1:4/0 | ab=@2:0/4"},
  {R"({"a":[1,2)", 0, 9, "={ 1 }@1:4/0 | a=[ 2 ]@2:5/4 | [0]=1@3:1/5 | [1]=2@3:1/5"},
  {"[tru", 0, 4, "=[ 1 ]@1:5/0 | [0]=tru@2:0/5"},
  {"[true", 0, 5, "=[ 1 ]@1:5/0 | [0]=true@2:3/5"},
  // Closing after a comma ends with a trailing empty member, as "[1,]" does
  // in tolerant mode.
  {"[1,", 0, 3, "=[ 2 ]@1:5/0 | [0]=1@2:1/5 | [1]=@2:6/5"},
  {"{\"a\":1,\r\n", 1, 0, "={ 2 }@1:4/0 | a=1@2:1/4 | =@2:6/4"},
  {R"({"a":)", 0, 5, "=@1:4/0 | a=@2:0/4"},
  {"[\n  {\"a\": [[", 1, 10,
   "=[ 1 ]@1:5/0 | [0]={ 1 }@2:4/5 | a=[ 1 ]@3:5/4 | [0]=[ 0 ]@4:5/5"},
  {"{\"a\":{}", 0, 7, "={ 1 }@1:4/0 | a={ 0 }@2:4/4"},
  {"[", 0, 1, "=[ 0 ]@1:5/0"},
};
// clang-format on

TEST(Truncations, StrictModeRefusesThemAtTheEndWholeOrInPieces) {
  for (const TruncationCase& c : kTruncations) {
    SCOPED_TRACE(c.text);
    const std::string_view text = c.text;
    for (size_t size = 0; size <= text.size(); ++size) {
      JsonDocument doc;
      if (size == 0) {
        EXPECT_EQ(doc.ParseText(text, true), 91);
      } else {
        for (size_t at = 0; at < text.size(); at += size) doc.AddJsonText(text.substr(at, size), true);
        EXPECT_EQ(doc.GetErrorInfo(), 0) << "the end is not known before it comes";
        doc.CloseOpenStructures();
      }
      int32_t position = 0, line = -1, column = -1;
      ASSERT_EQ(doc.GetErrorInfo(nullptr, &position, &line, &column), 91) << "pieces of " << size;
      EXPECT_EQ(position, static_cast<int32_t>(text.size())) << "pieces of " << size;
      EXPECT_EQ(line, c.line) << "pieces of " << size;
      EXPECT_EQ(column, c.column) << "pieces of " << size;
      EXPECT_EQ(Dump(doc), c.dump) << "pieces of " << size;
      // Refused for good, like every other error.
      EXPECT_EQ(doc.AddJsonText("]}"), 91);
    }
  }
}

TEST(Truncations, TolerantModeClosesThemSilently) {
  for (const TruncationCase& c : kTruncations) {
    const std::string_view text = c.text;
    for (size_t size = 0; size <= text.size(); ++size) {
      JsonDocument doc;
      if (size == 0) {
        EXPECT_EQ(doc.ParseText(text, false), 0) << c.text;
      } else {
        for (size_t at = 0; at < text.size(); at += size) doc.AddJsonText(text.substr(at, size), false);
        doc.CloseOpenStructures();
      }
      EXPECT_EQ(doc.GetErrorInfo(), 0) << c.text << " in pieces of " << size;
      EXPECT_EQ(Dump(doc), c.dump) << c.text << " in pieces of " << size;
    }
  }
}

TEST(Truncations, MessageSaysWhereTheTextStoppedAndWhatIsOpen) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"a":[1,2)",
       "JSON代码不完整，文本结束于成员值中，尚未闭合 2 层：对象“{”、数组“[”\r\n"
       "调用方法:CloseOpenStructures()"},
      {R"({"a":"x)", "JSON代码不完整，文本结束于字符串值中，尚未闭合 1 层：对象“{”\r\n调用方法:CloseOpenStructures()"},
      {R"([{"a)", "JSON代码不完整，文本结束于成员名中，尚未闭合 2 层：数组“[”、对象“{”\r\n调用方法:CloseOpenStructures()"},
      {R"({"a")",
       "JSON代码不完整，文本结束于成员名之后（缺少冒号与成员值），尚未闭合 1 层：对象“{”\r\n"
       "调用方法:CloseOpenStructures()"},
      {R"({"a":)",
       "JSON代码不完整，文本结束于冒号之后（缺少成员值），尚未闭合 1 层：对象“{”\r\n调用方法:CloseOpenStructures()"},
      {"[1,", "JSON代码不完整，文本结束于逗号之后（缺少下一个元素），尚未闭合 1 层：数组“[”\r\n"
              "调用方法:CloseOpenStructures()"},
      {R"({"a":1,)", "JSON代码不完整，文本结束于逗号之后（缺少下一个成员），尚未闭合 1 层：对象“{”\r\n"
                     "调用方法:CloseOpenStructures()"},
      {"[[]", "JSON代码不完整，文本结束于数组内，尚未闭合 1 层：数组“[”\r\n调用方法:CloseOpenStructures()"},
      // Deep texts name only the innermost containers.
      {std::string(5000, '[') + "{",
       "JSON代码不完整，文本结束于对象内，尚未闭合 5001 层：……、数组“[”、数组“[”、数组“[”、数组“[”、"
       "数组“[”、对象“{”\r\n调用方法:CloseOpenStructures()"},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    ASSERT_EQ(doc.ParseText(c.text, true), 91) << c.text;
    Text message;
    doc.GetErrorInfo(&message);
    EXPECT_EQ(message, Text(c.message)) << c.text;
  }
}

TEST(Truncations, NamingModeEndsItsLastValueWithTheText) {
  struct Case {
    const char* text;
    int32_t code;
    const char* dump;
  };
  const Case cases[] = {
      // The members have no closing brace: a number or literal last is whole.
      {R"("a":1,"b":2)", 0, "a=1@1:1/4 | b=2@1:1/4"},
      {R"("a":true)", 0, "a=true@1:3/4"},
      {R"("a":tru)", 61, "a=tru@1:0/4"},
      {R"("a":1,"b":)", 91, "a=1@1:1/4 | b=@1:0/4"},
      {R"("a":{"b":1)", 91, "a={ 1 }@1:4/4 | b=1@2:1/4"},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    EXPECT_EQ(doc.ParseText(c.text, true, true), c.code) << c.text;
    EXPECT_EQ(Dump(doc), c.dump) << c.text;
    JsonDocument tolerant;
    EXPECT_EQ(tolerant.ParseText(c.text, false, true), 0) << c.text;
  }
}

TEST(Parser, NamingModeAfterResetFindsNoNodeToCloseAtTheOutermostBrace) {
  JsonDocument doc;
  doc.ParseText(R"("a":{"b":1})", true, true);
  ASSERT_EQ(Dump(doc), "a={ 1 }@1:4/4 | b=1@2:1/4");
  EXPECT_EQ(doc.AddJsonText("}", false), 0);  // tolerant: nothing happens
  EXPECT_EQ(Dump(doc), "a={ 1 }@1:4/4 | b=1@2:1/4");
  EXPECT_EQ(doc.AddJsonText("}", true), 81);
  EXPECT_EQ(Dump(doc), "a={ 1 }@1:4/4 | b=1@2:1/4");
}

TEST(Parser, StorageSetAsideFromTheTextsSizeGrowsPastIt) {
  // The node store is sized from the text before the parse; a text of more
  // nodes than that, and than one chunk of the store holds, reads whole.
  std::string text = "[";
  for (int k = 0; k < 20000; ++k) text += (k ? "," : "") + std::to_string(k);
  text += "]";
  JsonDocument doc;
  ASSERT_EQ(doc.ParseText(text, true), 0);
  ASSERT_EQ(doc.GetNodeCount(), 20001);
  EXPECT_EQ(doc.GetNode(1).value, "[ 20000 ]");
  for (int32_t i : {2, 8192, 8193, 8194, 16385, 20001}) {
    const JsonNode node = doc.GetNode(i);
    EXPECT_EQ(node.value, std::to_string(i - 2)) << i;
    EXPECT_EQ(node.name, "[" + std::to_string(i - 2) + "]") << i;
  }
}

TEST(Parser, GbkTrailBytesAreNoBackslashes) {
  // 0x81 0x5C and 0xB0 0x5C are characters whose second byte is 0x5C.
  JsonDocument doc;
  EXPECT_EQ(doc.ParseText("[\"\x81\x5C\",\"\xB0\x5C\\\"\"]", true), 0);
  EXPECT_EQ(Dump(doc), "=[ 2 ]@1:5/0 | [0]=\x81\x5C@2:2/5 | [1]=\xB0\x5C\\\"@2:2/5");
  // A lead byte without a trail byte stands alone and ends nothing.
  EXPECT_EQ(doc.ParseText("[\"\x81\"]", true), 0);
  EXPECT_EQ(Dump(doc), "=[ 1 ]@1:5/0 | [0]=\x81@2:2/5");
  EXPECT_EQ(doc.ParseText("{\"名\":\"中文\"}", true), 0);
  EXPECT_EQ(Dump(doc), "={ 1 }@1:4/0 | 名=中文@2:2/4");
}

TEST(Parser, BytesFrom0x80UpThatLeadNoCharacterStandAlone) {
  // 0x80 and 0xFF begin no GBK character, so a backslash after them
  // escapes, also far into a long string; 0x80 is a trail byte after a lead.
  JsonDocument doc;
  EXPECT_EQ(doc.ParseText("[\"0123456789abcdef\x80\\\"x\",\"\xFF\\\\\",\"\x81\x80\\\"\"]", true), 0);
  EXPECT_EQ(Dump(doc), "=[ 3 ]@1:5/0 | [0]=0123456789abcdef\x80\\\"x@2:2/5 | [1]=\xFF\\\\@2:2/5 | "
                       "[2]=\x81\x80\\\"@2:2/5");
}

TEST(Parser, TextAfterTheNodesWereExchangedAwayWritesNothing) {
  for (bool strict : {true, false}) {
    JsonDocument doc;
    doc.AddJsonText(R"({"a":[1,{"b":"x)", strict);
    JsonNodeArray away;
    doc.取全部节点_交换变量(away);
    EXPECT_EQ(doc.AddJsonText(R"(y"}]})"), 82) << strict;
    Text message;
    doc.GetErrorInfo(&message);
    EXPECT_NE(message.find("取全部节点_交换变量"), Text::npos);
    EXPECT_EQ(doc.GetNodeCount(), 0);
    doc.取全部节点_交换变量(away);
    EXPECT_EQ(Dump(doc),
              "=@1:4/0 | a=@2:5/4 | [0]=1@3:1/5 | [1]={ 0 }@3:4/5 | b=@4:2/4");
  }
}

TEST(Parser, ClosingAContainerWithItsNodeAwayIsError82InStrictMode) {
  JsonDocument doc;
  doc.AddJsonText("[[", true);
  JsonNodeArray smaller;
  smaller.Append(JsonNode{"", "", 1, kJsonArray, 0});
  doc.取全部节点_交换变量(smaller);
  // The inner array's node (index 2) is missing from the array given in.
  EXPECT_EQ(doc.AddJsonText("]"), 82);
}

// Everything a parse leaves that a reader can see.
std::string Outcome(const JsonDocument& doc) {
  Text message;
  int32_t position = 0, line = 0, column = 0;
  int32_t code = doc.GetErrorInfo(&message, &position, &line, &column);
  return Dump(doc) + " #" + std::to_string(code) + "@" + std::to_string(position) + ":" +
         std::to_string(line) + "," + std::to_string(column) + (doc.IsComplete() ? " done " : " open ") +
         message;
}

TEST(ParserProperties, FeedingInPiecesOfEverySizeGivesTheSameDocument) {
  std::vector<std::pair<std::string, bool>> texts = {
      {"{\"a\":\"x\\\"\x81\x5C\\\\\",\r\n \"b\" : [ 1 , -2.5e3, true,null ] }", true},
      {"{a:1,,\"b\":TRUE x,\"c\":[1,,]}  ", false},
      {"[\"ab\ncd\t\", 1 2, {\"k\"\t:}]", false},
      {"{\"a\":1 \"b\":2}", true},
      {"[1,[2,{\"x\":\"\xB0\x5C\"", true},
      {"\"a\":1,\"b\":{\"c\":\"\\\"\"}}", true},
      {"  xx [\"\xD6\xD0\xCE\xC4\"]", false},
      // Long strings, whose plain runs are scanned many bytes at a time:
      // escapes, double-byte characters and bytes that lead none.
      {"{\"k\":\"0123456789abcdef\x80\\\"x\xB0\x5C\\u00e9\\\\\",\"m\":[\"\xFF\\\\\xD6\xD0\xCE\xC4\xD6\xD0"
       "\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\\ud83d\\ude0a 0123456789\"]}", true},
      {"[\"0123456789abcdef\t0123456789abcdef\x81\",\"a\x01" "b\\\n0123456789abcdef\"]", false},
      // Runs of numbers in arrays, broken off by what is no number.
      {"[[1,-2.5,3e1],[0,1x],[-,2],[1,2,01,3],[7,8 ],[9,true,-0.5]]", true},
      {"[[1,2,],[3,tru,4],[5,6]x,[1.,2],[-1e+5,2E-3]]", false},
  };
  std::mt19937 rng(1);
  for (int k = 0; k < 12; ++k) texts.emplace_back(test::RandomJson(rng, 3, 4), k % 2 == 0);
  for (const auto& [text, strict] : texts) {
    JsonDocument whole;
    whole.ParseText(text, strict, true);
    const std::string expected = Outcome(whole);
    for (size_t size = 1; size <= text.size(); ++size) {
      JsonDocument doc;
      doc.ResetDocument();
      for (size_t at = 0; at < text.size(); at += size) {
        std::string_view piece = std::string_view(text).substr(at, size);
        doc.加入json字节集({reinterpret_cast<const uint8_t*>(piece.data()), piece.size()}, strict, true);
      }
      doc.CloseOpenStructures();
      ASSERT_EQ(Outcome(doc), expected) << text << " in pieces of " << size;
    }
  }
}

// What JSON forbids and strict mode refuses, where tolerant mode reads on.
struct RefusalCase {
  const char* text;
  int32_t code;
  int32_t position;
  int32_t line;
  int32_t column;
  const char* tolerantDump;
};

// clang-format off
const RefusalCase kRefusals[] = {
  // Escapes other than \" \\ \/ \b \f \n \r \t and \u with four hex digits.
  {R"(["a\x"])", 72, 5, 0, 5, R"(=[ 1 ]@1:5/0 | [0]=a\x@2:2/5)"},
  {R"(["\u12G4"])", 72, 7, 0, 7, R"(=[ 1 ]@1:5/0 | [0]=\u12G4@2:2/5)"},
  {R"(["\u12"])", 72, 7, 0, 7, R"(=[ 1 ]@1:5/0 | [0]=\u12@2:2/5)"},
  {R"({"k":"\\\'"})", 72, 10, 0, 10, R"(={ 1 }@1:4/0 | k=\\\'@2:2/4)"},
  {"[\n1,\n\"\\x\"]", 72, 8, 2, 3, "=[ 2 ]@1:5/0 | [0]=1@2:1/5 | [1]=\\x@2:2/5"},
  // A GBK character after the backslash is no escape either.
  {"[\"\\\xD6\xD0\"]", 72, 4, 0, 4, "=[ 1 ]@1:5/0 | [0]=\\\xD6\xD0@2:2/5"},
  // Member names are JSON strings too.
  {R"({"a\q":1})", 23, 5, 0, 5, R"(={ 1 }@1:4/0 | a\q=1@2:1/4)"},
  {R"({"\u00G0":1})", 23, 7, 0, 7, R"(={ 1 }@1:4/0 | \u00G0=1@2:1/4)"},
  // Control bytes below 0x20 in strings and member names.
  {"[\"a\x01" "b\"]", 73, 4, 0, 4, "=[ 1 ]@1:5/0 | [0]=a\x01" "b@2:2/5"},
  {"[\"\x1F\"]", 73, 3, 0, 3, "=[ 1 ]@1:5/0 | [0]=\x1F@2:2/5"},
  {"{\"a\x08\":1}", 22, 4, 0, 4, "={ 1 }@1:4/0 | a\x08=1@2:1/4"},
  // Blanks that split a literal.
  {"[1 000]", 63, 4, 0, 4, "=[ 1 ]@1:5/0 | [0]=1000@2:1/5"},
  {"[- 1]", 63, 4, 0, 4, "=[ 1 ]@1:5/0 | [0]=-1@2:1/5"},
  {"[t rue]", 63, 4, 0, 4, "=[ 1 ]@1:5/0 | [0]=true@2:3/5"},
  {"{\r\n\"a\":nu\tll}", 63, 11, 1, 8, "={ 1 }@1:4/0 | a=null@2:6/4"},
};
// clang-format on

TEST(StrictRefusals, StopWithTheirCodeAndPlaceWholeOrInPieces) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.text);
    const std::string_view text = c.text;
    for (size_t size = 0; size <= text.size(); ++size) {
      JsonDocument doc;
      if (size == 0) {
        EXPECT_EQ(doc.ParseText(text, true), c.code);
      } else {
        for (size_t at = 0; at < text.size(); at += size) doc.AddJsonText(text.substr(at, size), true);
        doc.CloseOpenStructures();
      }
      int32_t position = 0, line = -1, column = -1;
      ASSERT_EQ(doc.GetErrorInfo(nullptr, &position, &line, &column), c.code) << "pieces of " << size;
      EXPECT_EQ(position, c.position) << "pieces of " << size;
      EXPECT_EQ(line, c.line) << "pieces of " << size;
      EXPECT_EQ(column, c.column) << "pieces of " << size;
    }
  }
}

TEST(StrictRefusals, TolerantModeReadsTheSameTextsOn) {
  for (const RefusalCase& c : kRefusals) {
    JsonDocument doc;
    EXPECT_EQ(doc.ParseText(c.text, false), 0) << c.text;
    EXPECT_EQ(Dump(doc), c.tolerantDump) << c.text;
  }
}

TEST(StrictRefusals, JsonItselfStillPassesWholeOrInPieces) {
  const std::string_view texts[] = {
      R"(["\"\\\/\b\f\n\r\t","\u00e9\uABCD\u0000x"])",
      "[1 , 2 ,true\t,null ]",
      "{\"a\" : -1.5e+3 ,\r\n\"b\":\tfalse\r\n}",
      "[\"\x7F\xD6\x5C\"]",
      R"({"a\"b\u00e9\\":{"\/":1}})",
      // GBK characters whose trail byte is 0x5C, in a name and a value.
      "{\"\x81\x5C\xB0\x5Cn\":\"\xB0\x5C\"}",
  };
  for (const std::string_view text : texts) {
    for (size_t size = 1; size <= text.size(); ++size) {
      JsonDocument doc;
      for (size_t at = 0; at < text.size(); at += size) doc.AddJsonText(text.substr(at, size), true);
      EXPECT_EQ(doc.GetErrorInfo(), 0) << text << " in pieces of " << size;
      EXPECT_TRUE(doc.IsComplete()) << text << " in pieces of " << size;
    }
  }
}

TEST(StrictRefusals, MessagesNameTheFaultAndTheHandler) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"(["\u12G4"])",
       "文本中的转义符无效：\\u12G，只允许 \\\" \\\\ \\/ \\b \\f \\n \\r \\t 以及 \\u 加四位十六进制数字\r\n"
       "调用方法:对象值_获取文本()"},
      {R"({"a\q":1})",
       "成员名中的转义符无效：\\q，只允许 \\\" \\\\ \\/ \\b \\f \\n \\r \\t 以及 \\u 加四位十六进制数字\r\n"
       "调用方法:对象名_获取()"},
      {"[\"\x1F\"]",
       "文本中不允许包含控制字符(编码小于0x20)，应使用转义符代替，错误字符编码：0x1F\r\n"
       "调用方法:对象值_获取文本()"},
      {"{\"a\x08\":1}",
       "成员名中不允许出现控制字符(编码小于0x20)，错误字符编码：0x08\r\n调用方法:对象名_获取()"},
      {"[12 000]",
       "成员值中间不允许出现空格或制表符，空白将成员值分开，空白前的值：12\r\n调用方法:对象值_获取其他()"},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    doc.ParseText(c.text, true);
    Text message;
    doc.GetErrorInfo(&message);
    EXPECT_EQ(message, Text(c.message)) << c.text;
  }
}

TEST(ErrorPlace, CountsLinesAsTheEditorDoes) {
  // The document's lines count from 0; the editor's from 1.
  EXPECT_EQ(JsonErrorPlaceText(0, 5), Text("（第 1 行，第 5 列）"));
  EXPECT_EQ(JsonErrorPlaceText(2, 3), Text("（第 3 行，第 3 列）"));
  // A line feed stands at the end of the line it ends.
  JsonDocument doc;
  ASSERT_EQ(doc.ParseText("[\"a\nb\"]", true), 71);
  int32_t line = 0, column = 0;
  doc.GetErrorInfo(nullptr, nullptr, &line, &column);
  EXPECT_EQ(JsonErrorPlaceText(line, column), Text("（第 1 行，第 0 列）"));
}

struct NumberCase {
  const char* text;
  bool number;
};

class NumberCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberCases, FollowTheJsonGrammar) {
  EXPECT_EQ(IsJsonNumber(GetParam().text), GetParam().number) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Parser, NumberCases,
                         ::testing::Values(NumberCase{"0", true}, NumberCase{"-0", true},
                                           NumberCase{"12", true}, NumberCase{"1.25", true},
                                           NumberCase{"-3.5e+10", true}, NumberCase{"1e5", true},
                                           NumberCase{"1E5", true}, NumberCase{"1e-5", true},
                                           NumberCase{"", false}, NumberCase{"-", false},
                                           NumberCase{"01", false}, NumberCase{"-.5", false},
                                           NumberCase{".5", false}, NumberCase{"1.", false},
                                           NumberCase{"1.2.3", false}, NumberCase{"1e", false},
                                           NumberCase{"1e+", false}, NumberCase{"+1", false},
                                           NumberCase{"1e5.0", false}, NumberCase{"0x1", false}));

TEST(Document, ANewDocumentIsEmpty) {
  JsonDocument doc;
  EXPECT_EQ(doc.GetNodeCount(), 0);
  EXPECT_EQ(doc.GetErrorInfo(), 0);
  EXPECT_FALSE(doc.IsComplete());
}

TEST(Document, ResolveNodeTakesAnIndexInRangeElseThePath) {
  JsonDocument doc;
  doc.ParseText(R"({"x":1,"data":2})", true);
  EXPECT_EQ(doc.ResolveNode("data", 0), 3);
  EXPECT_EQ(doc.ResolveNode("data", 4), 3);
  EXPECT_EQ(doc.ResolveNode("data", 1), 1);
  EXPECT_EQ(doc.ResolveNode("", 0), 1);
  EXPECT_EQ(JsonDocument().ResolveNode("", 0), 0);
}

TEST(Document, CopiesAreIndependent) {
  JsonDocument source;
  source.ParseText(R"({"a":[1,2]})", true);
  JsonDocument copy;
  copy.CopyFrom(source);
  const std::string dump = Dump(source);
  source.ResetDocument();
  EXPECT_EQ(Dump(copy), dump);
  source.ParseText(R"({"a":[1,2]})", true);
  copy.ResetDocument();
  EXPECT_EQ(Dump(source), dump);

  // The parser state travels with the copy: both go on alike.
  JsonDocument half;
  half.AddJsonText(R"({"a":["x\)", true);
  JsonDocument other(half);
  half.AddJsonText(R"("y"]})");
  other.AddJsonText(R"("y"]})");
  EXPECT_EQ(Dump(other), Dump(half));
  EXPECT_EQ(Dump(half), R"(={ 1 }@1:4/0 | a=[ 1 ]@2:5/4 | [0]=x\"y@3:2/5)");
}

}  // namespace
}  // namespace corvala
