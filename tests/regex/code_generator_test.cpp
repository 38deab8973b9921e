/*
 * Checks the four code templates that CodeTemplate gives for each type and mode, and what
 * GeneratedMatchCode writes in the place of kCodePlaceholder. Helpers split code into CR LF lines,
 * count non-overlapping occurrences and replace a first occurrence. A table of TemplateShape holds
 * each template's expected line count, declaration and create line. The generation tests build
 * their expected code from the template itself, so only the placeholder's replacement is spelled
 * out.
 */
#include "regex_tool/code_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "regex_tool/regex_object.h"

namespace corvala {
namespace {

// Splits on CR LF only, so a bare CR or LF stays inside a line. Text that ends in CR LF gives no
// empty last line: "a\r\nb\r\n" gives two lines.
std::vector<Text> Lines(const Text& text) {
  std::vector<Text> lines;
  size_t from = 0;
  for (size_t at = text.find("\r\n"); at != Text::npos; at = text.find("\r\n", from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  if (from < text.size()) lines.push_back(text.substr(from));  // a last line without CR LF
  return lines;
}

size_t Occurrences(const Text& text, const Text& part) {
  size_t count = 0;
  // Each search starts after the previous find, so occurrences never overlap: "aa" counts once in
  // "aaa".
  for (size_t at = text.find(part); at != Text::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

Text ReplacedOnce(Text text, const Text& from, const Text& to) {
  const size_t at = text.find(from);
  // Only the first occurrence is replaced. Without one, the text comes back unchanged.
  if (at != Text::npos) text.replace(at, from.size(), to);
  return text;
}

struct TemplateShape {
  int type, mode;
  size_t lines;
  Text declaration;
  Text createLine;  // with the placeholder
  // True for templates whose second line names the RegEx support library; they use the library's
  // object and search result in place of the module's class.
  bool library;
};

const Text kBatchDeclaration =
    ".子程序 正则_匹配批量, 整数型, , 本子程序采用【Corvala】生成。成功返回匹配的数量，失败返回0。";
const Text kSingleDeclaration =
    ".子程序 正则_匹配单个, 文本型, , 本子程序采用【Corvala】生成。成功返回匹配的文本，失败返回空文本。";

const std::vector<TemplateShape>& Shapes() {
  static const std::vector<TemplateShape> shapes = {
      {0, 0, 21, kBatchDeclaration, ".如果真 (局_正则.创建 (\"[正则语句]\", 源文本, 假, 假, 真, 真) ＝ 假)", false},
      {0, 1, 30, kSingleDeclaration, ".如果真 (局_正则.创建 (“[正则语句]”, 源文本, 假, 假, 真, 真) ＝ 假)", false},
      {1, 0, 25, kBatchDeclaration, ".如果真 (局_正则.创建 (“[正则语句]”, 假) ＝ 假)", true},
      {1, 1, 40, kSingleDeclaration, ".如果真 (局_正则.创建 (“[正则语句]”, 假) ＝ 假)", true},
  };
  return shapes;
}

TEST(CodeTemplates, LinesStructureAndFixedTexts) {
  for (const TemplateShape& shape : Shapes()) {
    SCOPED_TRACE(testing::Message() << shape.type << "," << shape.mode);
    const Text code = CodeTemplate(shape.type, shape.mode);
    EXPECT_EQ(Occurrences(code, kCodePlaceholder), 1u);
    // Every line, the last included, ends in CR LF and no bare CR or LF.
    EXPECT_EQ(code.substr(code.size() - 2), "\r\n");
    // Equal counts of LF, CR and CR LF mean that every LF has its CR and every CR has its LF.
    EXPECT_EQ(Occurrences(code, "\n"), Occurrences(code, "\r\n"));
    EXPECT_EQ(Occurrences(code, "\r"), Occurrences(code, "\r\n"));
    const std::vector<Text> lines = Lines(code);
    // Counted by Lines, so the final CR LF adds no line.
    ASSERT_EQ(lines.size(), shape.lines);
    EXPECT_EQ(lines[0], ".版本 2");
    // The library line moves the blank line and the declaration down by one.
    const size_t afterHeader = shape.library ? 2 : 1;
    if (shape.library) {
      EXPECT_EQ(lines[1], ".支持库 RegEx");
    }
    EXPECT_EQ(lines[afterHeader], "");
    EXPECT_EQ(lines[afterHeader + 1], shape.declaration);
    // CR LF is appended so that the create line must stand whole on its own line, with nothing
    // after the call.
    EXPECT_EQ(Occurrences(code, shape.createLine + "\r\n"), 1u);
    EXPECT_EQ(Occurrences(code, "正则创建失败，请检查正则表达式语句是否有误！"), 1u);
    EXPECT_EQ(Occurrences(code, "匹配失败，请检检查正则语句是否有误，数量：0"), 1u);
    EXPECT_EQ(Occurrences(code, "#错误图标"), shape.mode == 0 ? 2u : 3u);
    if (shape.mode == 0) {
      EXPECT_EQ(Occurrences(code, "“匹配文本 ”"), 1u);
      EXPECT_EQ(Occurrences(code, "“ 中的子匹配文本 1：”"), 1u);
      EXPECT_EQ(Occurrences(code, ".局部变量 局_匹配数, 整数型\r\n"), 1u);
      EXPECT_EQ(Occurrences(code, ".局部变量 局_计次, 整数型\r\n"), 1u);
    } else {
      EXPECT_EQ(Occurrences(code, "参数二 - 匹配索引必须大于0。"), 1u);
      EXPECT_EQ(Occurrences(code, ".参数 匹配索引, 整数型"), 1u);
      EXPECT_EQ(Occurrences(code, ".参数 子匹配索引, 整数型, 可空"), 1u);
    }
    EXPECT_EQ(Occurrences(code, ".参数 源文本, 文本型"), 1u);
    EXPECT_EQ(Occurrences(code, shape.library ? ".局部变量 局_正则, 正则表达式, " : ".局部变量 局_正则, 正则表达式类, "),
              1u);
    EXPECT_EQ(Occurrences(code, ".局部变量 局_搜索结果, 搜索结果, "), shape.library ? 1u : 0u);
    EXPECT_EQ(Occurrences(code, "Orsenvik模块"), shape.library ? 0u : 1u);
  }
}

struct GenerationCase {
  int type, mode;
  Text pattern;
  Text expectedInPlace;  // what stands where the placeholder was; "" with `none`
  bool none;
};

TEST(GeneratedMatchCode, TypeAndModeTable) {
  // Holds no quote and no line break, so it stands unchanged in all four templates.
  const Text plain = "[a-zA-z]+://[^\\s]*";
  const std::vector<GenerationCase> cases = {
      {0, 0, plain, plain, false},
      {0, 1, plain, plain, false},
      {1, 0, plain, plain, false},
      {1, 1, plain, plain, false},
      // ASCII-quoted literal: the quote flag of the call turns "#引号" back.
      {0, 0, "href=\"(\\S+)\"", "href=#引号(\\S+)#引号", false},
      {0, 0, "a”b", "a”b", false},
      // Full-width literals hold an ASCII quote as it is, but not their ”.
      {0, 1, "href=\"x\"", "href=\"x\"", false},
      {0, 1, "“a”", "“a” ＋ #右引号 ＋ “", false},
      {1, 0, "a”b", "a” ＋ #右引号 ＋ “b", false},
      {1, 1, "a\"b", "a\"b", false},
      // 啊薄 is B0 A1 B1 A1: the bytes of ” across two characters are no quote.
      {1, 1, "啊薄”", "啊薄” ＋ #右引号 ＋ “", false},
      // A line break closes the literal, joins a constant and opens it again.
      {0, 0, "a\r\nb", "a\" ＋ #换行符 ＋ \"b", false},
      {0, 1, "a\r\nb\n", "a” ＋ #换行符 ＋ “b” ＋ 字符 (10) ＋ “", false},
      {1, 0, "\ra", "” ＋ 字符 (13) ＋ “a", false},
      {1, 1, "\"\r\n”", "\"” ＋ #换行符 ＋ “” ＋ #右引号 ＋ “", false},
      {0, 0, "\"\n\r", "#引号\" ＋ 字符 (10) ＋ \"\" ＋ 字符 (13) ＋ \"", false},
      {-1, 0, plain, "", true},
      {0, -1, plain, "", true},
      {2, 0, plain, "", true},
      {0, 2, plain, "", true},
  };
  for (const GenerationCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "," << c.mode << " " << c.pattern);
    const Text code = GeneratedMatchCode(c.type, c.mode, c.pattern);
    if (c.none) {
      EXPECT_EQ(code, "");
      continue;
    }
    // The generated code must equal its template with only the placeholder replaced, so nothing
    // outside the placeholder may differ.
    EXPECT_EQ(code, ReplacedOnce(CodeTemplate(c.type, c.mode), kCodePlaceholder, c.expectedInPlace));
  }
}

TEST(GeneratedMatchCode, BatchModuleLiteralGivesThePatternBackThroughTheQuoteFlag) {
  const Text pattern = "\\<a href *= *['\"]*(\\S+)[\"'].*\\>(.[^\\<]*)?\\</a>";
  const Text code = GeneratedMatchCode(0, 0, pattern);
  const Text opening = "创建 (\"";
  // Only the type 0, mode 0 template writes its literal in ASCII quotes, so the literal runs from
  // `创建 ("` up to `", 源文本`.
  const size_t start = code.find(opening) + opening.size();
  const size_t end = code.find("\", 源文本", start);
  ASSERT_NE(end, Text::npos);
  const Text literal = code.substr(start, end - start);
  // An ASCII quote left inside would end the literal early. Each one became #引号, and
  // ResolveQuoteMarkers turns those back into the pattern.
  EXPECT_EQ(literal.find('"'), Text::npos);
  EXPECT_EQ(ResolveQuoteMarkers(literal), pattern);
}

// A pattern of several lines leaves every template with its own number of
// lines: no text constant is cut across a line end.
TEST(GeneratedMatchCode, APatternOfSeveralLinesKeepsEachLiteralOnOneLine) {
  // Holds CR LF, a lone LF and a lone CR. Each becomes a joined constant outside the literal, so
  // the code keeps the template's exact counts of CR and LF.
  const Text pattern = "^a\r\n(b)\r\n\nc\r$";
  for (int type = 0; type <= 1; ++type) {
    for (int mode = 0; mode <= 1; ++mode) {
      SCOPED_TRACE(testing::Message() << type << "," << mode);
      const Text code = GeneratedMatchCode(type, mode, pattern);
      const Text plain = CodeTemplate(type, mode);
      EXPECT_EQ(std::count(code.begin(), code.end(), '\n'), std::count(plain.begin(), plain.end(), '\n'));
      EXPECT_EQ(std::count(code.begin(), code.end(), '\r'), std::count(plain.begin(), plain.end(), '\r'));
    }
  }
}

}  // namespace
}  // namespace corvala
