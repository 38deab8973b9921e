/*
 * Tests the Chinese script conversions with literal inputs and no shared state: mapping whole
 * texts to simplified or traditional, going to and from Big5 through GBK, and the table mapper
 * that exchanges characters one for one.
 */
#include <gtest/gtest.h>

#include "encoding_tool/chinese_script.h"
#include "encoding_tool/chinese_script_table.h"
#include "encoding_tool/code_page_text.h"

namespace corvala {
namespace {

// Each input is run through both directions. ASCII and empty text pass through unchanged, and text
// already in the target script comes back as it went in.
TEST(ChineseScript, SimplifiedAndTraditional) {
  const struct {
    Text input;
    Text simplified;
    Text traditional;
  } cases[] = {
      {"中國", "中国", "中國"},
      {"中国", "中国", "中國"},
      {"ASCII 123 !?", "ASCII 123 !?", "ASCII 123 !?"},
      {"", "", ""},
      {"编码工具：汉字", "编码工具：汉字", "編碼工具：漢字"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ToSimplifiedChinese(c.input), c.simplified);
    EXPECT_EQ(ToTraditionalChinese(c.input), c.traditional);
  }
}

TEST(ChineseScript, Big5BothWays) {
  const Text big5OfTraditional = GbkToBig5("中國");
  // "中國" is two double-byte characters, so its Big5 form must be exactly four bytes.
  ASSERT_EQ(big5OfTraditional.size(), 4u);
  EXPECT_EQ(SimplifiedToBig5("中国"), big5OfTraditional);
  EXPECT_EQ(Big5ToSimplified(big5OfTraditional), "中国");
  EXPECT_EQ(SimplifiedToBig5(""), "");
  EXPECT_EQ(Big5ToSimplified(""), "");
}

TEST(ChineseScriptTable, MapsOnlyToCharactersGbkHolds) {
  EXPECT_EQ(MapChineseScriptByTable("汉字", true), "漢字");
  EXPECT_EQ(MapChineseScriptByTable("漢字", false), "汉字");
  EXPECT_EQ(MapChineseScriptByTable("abc", true), "abc");
  // Every character keeps its two bytes, so the length does not change.
  const Text text = "这是一段用来测试的简体中文文字";
  EXPECT_EQ(MapChineseScriptByTable(text, true).size(), text.size());
  // Mapping to traditional and back gives the original for this sample, so the table pairs are
  // inverse for these characters.
  EXPECT_EQ(MapChineseScriptByTable(MapChineseScriptByTable(text, true), false), text);
}

}  // namespace
}  // namespace corvala
