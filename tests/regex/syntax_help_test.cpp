/*
 * Tests the syntax help tree. ReadTreeContent parses SyntaxHelpContent into pre-order items, each
 * carrying a record (level, image, flags, caption) and a parent index. The tests pin the tree's
 * shape, the captions of the syntax entries and samples byte for byte, and how SyntaxEntryHelpText
 * and SyntaxHelpFor turn a selected caption into help text.
 */
#include "regex_tool/syntax_help.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/tree_content/tree_content.h"

namespace corvala {
namespace {

// Every test parses the content afresh, so no test depends on another's results.
std::vector<TreeContentItem> HelpTree() {
  const Bytes content = SyntaxHelpContent();
  return ReadTreeContent(content);
}

// Levels and images of the whole tree in pre-order.
struct Shape {
  int level, image;
};

// The count is 1 category and 32 entries, then 1 category holding 3 sub-categories with 9, 4 and 5
// samples: 1+32+1+3+18 = 55. This puts the categories at indexes 0, 33, 34, 44 and 49.
std::vector<Shape> ExpectedShape() {
  std::vector<Shape> shape = {{1, kHelpImageCategory}};
  shape.insert(shape.end(), 32, {2, kHelpImageSyntaxEntry});
  shape.push_back({1, kHelpImageCategory});
  for (int samples : {9, 4, 5}) {
    shape.push_back({2, kHelpImageCategory});
    shape.insert(shape.end(), samples, {3, kHelpImageSample});
  }
  return shape;
}

TEST(SyntaxHelpContent, FiftyFiveRecordsInPreOrderWithLevelsImagesAndFlags) {
  const std::vector<TreeContentItem> items = HelpTree();
  ASSERT_EQ(items.size(), static_cast<size_t>(kSyntaxHelpItemCount));
  const std::vector<Shape> shape = ExpectedShape();
  ASSERT_EQ(shape.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    const TreeContentRecord& r = items[i].record;
    EXPECT_EQ(r.level, shape[i].level);
    EXPECT_EQ(r.image, shape[i].image);
    EXPECT_EQ(r.selectedImage, r.image);
    EXPECT_EQ(r.itemData, 0);
    // Only the record with this caption, the top category at index 33, carries the expanded flag.
    // Every record carries state image 1.
    const bool expanded = r.caption == "正则表达式例程";
    EXPECT_EQ(r.flags, TreeStateImageFlags(1) | (expanded ? kTreeItemExpanded : 0u));
  }
  EXPECT_EQ(items[0].record.caption, "正则表达式语法");
  EXPECT_EQ(items[33].record.caption, "正则表达式例程");
  EXPECT_EQ(items[34].record.caption, "网页相关例程");
  EXPECT_EQ(items[44].record.caption, "匹配号码例程");
  EXPECT_EQ(items[49].record.caption, "字符串相关例程");
  // A parent is the index of the enclosing item. Sample 35 hangs under sub-category 34, which
  // holds nine samples, while sub-category 44 hangs under top category 33.
  EXPECT_EQ(items[35].parent, 34);
  EXPECT_EQ(items[44].parent, 33);
}

// Captions are measured in bytes: "^" takes 1 plus 10 spaces, and "\d" takes 2 plus 9.
TEST(SyntaxHelpContent, SyntaxEntriesPadTheirSymbolToElevenBytes) {
  const std::vector<TreeContentItem> items = HelpTree();
  ASSERT_EQ(items.size(), static_cast<size_t>(kSyntaxHelpItemCount));
  EXPECT_EQ(items[2].record.caption, "^" + Text(10, ' ') + "匹配输入的开始位置。");
  EXPECT_EQ(items[19].record.caption, "\\d" + Text(9, ' ') + "与一个数字字符匹配。等价于[0-9]。");
  // The symbols line up with items 1 to 32 in order. "\n" appears twice because two entries share
  // that symbol.
  const std::vector<Text> symbols = {"\\", "^", "$", "*", "+", "?", ".", "(pattern)", "x|y", "{n}", "{n,}",
                                     "{n,m}", "[xyz]", "[^xyz]", "[a-z]", "[^m-z]", "\\b", "\\B", "\\d", "\\D",
                                     "\\f", "\\n", "\\r", "\\s", "\\S", "\\t", "\\v", "\\w", "\\W", "\\num",
                                     "\\n", "\\xn"};
  for (size_t i = 0; i < symbols.size(); ++i) {
    const Text& caption = items[1 + i].record.caption;
    SCOPED_TRACE(caption);
    // The longest symbol, "(pattern)", is 9 bytes, so every symbol is followed by at least two pad
    // spaces.
    EXPECT_EQ(caption.substr(0, 11), symbols[i] + Text(11 - symbols[i].size(), ' '));
    // A description follows, without spaces of its own that the help box
    // would break into lines.
    ASSERT_GT(caption.size(), 11u);
    EXPECT_NE(caption[11], ' ');
    // No space may appear anywhere from byte 11 onward, because spaces are what the help
    // conversion turns into line breaks.
    EXPECT_EQ(caption.find(' ', 11), Text::npos);
  }
}

TEST(SyntaxHelpContent, SamplesByteForByte) {
  const std::vector<TreeContentItem> items = HelpTree();
  ASSERT_EQ(items.size(), static_cast<size_t>(kSyntaxHelpItemCount));
  auto sample = [&](size_t i) { return items[i].record.caption; };
  // A sample is a leading newline, a title padded with spaces, then the pattern. The pad width
  // varies from title to title, so each expectation spells its own width.
  EXPECT_EQ(sample(35), "\n匹配HTML标记" + Text(48, ' ') + "匹配HTML标记的正则表达式：<(\\S*?)[^>]*>.*?</\\1>|<.*? />");
  const Text urlSample = sample(38);
  // 1 newline plus 60 bytes of title and padding.
  EXPECT_EQ(urlSample.substr(0, 1 + 60), "\n匹配网址URL" + Text(49, ' '));
  EXPECT_EQ(urlSample.substr(urlSample.size() - 18), "[a-zA-z]+://[^\\s]*");
  EXPECT_NE(sample(36).find("href *= *['\"]*(\\S+)[\"']"), Text::npos);
  // The data's own deviations from the rule.
  EXPECT_EQ(sample(40).substr(sample(40).size() - 3), "*  ");  // 匹配Email地址
  // Byte counts: 1 newline, a 16-byte title, 44 spaces, then a second newline before the rest.
  EXPECT_EQ(sample(41).substr(0, 1 + 16 + 44 + 1), "\n匹配图片引用地址" + Text(44, ' ') + "\n");
  // This sample has no leading newline, unlike its neighbours.
  EXPECT_EQ(sample(42).substr(0, 16 + 44), "匹配账号是否合法" + Text(44, ' '));
  EXPECT_EQ(sample(43).substr(0, 1 + 16 + 2 + 44), "\n匹配密码是否合法\n\n" + Text(44, ' '));
  EXPECT_EQ(sample(45), "\n匹配国内电话号码" + Text(44, ' ') + "\\d{3}-\\d{8}|\\d{4}-\\d{7}");
  EXPECT_EQ(sample(48), "\n匹配身份证" + Text(50, ' ') + "\n\\d{15}|\\d{18}");
  EXPECT_EQ(sample(54), "匹配多行文本" + Text(48, ' ') + "开始关键字([\\s\\S]*?)结束关键字");
  // Nine of the samples carry a lead-in that ends in "：".
  int leadIns = 0;
  // Starting at 35 also passes sub-categories 44 and 49, but the image check leaves them out of
  // the count.
  for (size_t i = 35; i < items.size(); ++i) {
    if (items[i].record.image == kHelpImageSample && items[i].record.caption.find("：") != Text::npos) ++leadIns;
  }
  EXPECT_EQ(leadIns, 9);
}

TEST(SyntaxHelp, SelectedItemText) {
  // Ten spaces: three runs of three become line breaks, one space stays.
  EXPECT_EQ(SyntaxEntryHelpText("^" + Text(10, ' ') + "匹配输入的开始位置。"),
            "^\r\n\r\n\r\n 匹配输入的开始位置。");
  EXPECT_EQ(SyntaxEntryHelpText("\\d" + Text(9, ' ') + "x"), "\\d\r\n\r\n\r\nx");
  EXPECT_EQ(SyntaxEntryHelpText("\\num" + Text(7, ' ') + "x"), "\\num\r\n\r\n x");
  // Two spaces give one break, and "a b" below shows that a single space stays.
  EXPECT_EQ(SyntaxEntryHelpText("(pattern)  x"), "(pattern)\r\nx");
  // Six spaces give exactly two breaks, with nothing left over.
  EXPECT_EQ(SyntaxEntryHelpText("{n,m}" + Text(6, ' ') + "x"), "{n,m}\r\n\r\nx");
  EXPECT_EQ(SyntaxEntryHelpText("a b"), "a b");

  const Text sampleText = "\n匹配IP地址" + Text(50, ' ') + "\\d+";
  // A sample's caption is returned unchanged, an entry goes through SyntaxEntryHelpText, and a
  // category yields no help at all.
  EXPECT_EQ(SyntaxHelpFor(kHelpImageSample, sampleText), sampleText);
  EXPECT_EQ(SyntaxHelpFor(kHelpImageSyntaxEntry, "$  x"), "$\r\nx");
  EXPECT_EQ(SyntaxHelpFor(kHelpImageCategory, "正则表达式语法"), std::nullopt);
}

}  // namespace
}  // namespace corvala
