/*
 * Builds the regex tool's help tree as a flat run of tree content records, and turns a selected
 * item back into help text. The static tables of syntax entries and sample groups are turned into
 * item texts: a syntax symbol is padded with spaces before its description, and a sample title is
 * padded before its pattern. SyntaxHelpContent writes them in pre-order with their levels.
 * SyntaxHelpFor uses an item's image to tell the kinds apart, since that is the only kind marker a
 * record carries. For a syntax entry, SyntaxHelpFor turns the padding spaces back into line
 * breaks.
 */
#include "regex_tool/syntax_help.h"

#include <string_view>
#include <vector>

#include "framework/tree_content/tree_content.h"

namespace corvala {
namespace {

// One syntax item. Its tree text is the symbol padded to kSymbolWidth, followed directly by the
// description.
struct SyntaxEntry {
  std::string_view symbol;
  std::string_view description;
};

// Padded to this many bytes, so the descriptions line up in the tree.
constexpr size_t kSymbolWidth = 11;

// Listed in tree order. These 32 entries, the 2 top categories, the 3 group captions and the 18
// samples make up the 55 records.
const SyntaxEntry kSyntaxEntries[] = {
    {"\\", "将下一个字符标记为特殊字符、原义字符、向后引用或八进制转义符。"},
    {"^", "匹配输入的开始位置。"},
    {"$", "匹配输入的结束位置。"},
    {"*", "匹配前面的子表达式零次或多次。"},
    {"+", "匹配前面的子表达式一次或多次。"},
    {"?", "匹配前面的子表达式零次或一次。"},
    {".", "匹配除回车符和换行符以外的任何单个字符。"},
    {"(pattern)", "匹配pattern并获取这一匹配，可从子匹配集合中取得。"},
    {"x|y", "匹配x或y。"},
    {"{n}", "n是一个非负整数，匹配确定的n次。"},
    {"{n,}", "n是一个非负整数，至少匹配n次。"},
    {"{n,m}", "m和n均为非负整数且n<=m，最少匹配n次且最多匹配m次。"},
    {"[xyz]", "字符集合，匹配所包含的任意一个字符。"},
    {"[^xyz]", "负值字符集合，匹配未包含的任意字符。"},
    {"[a-z]", "字符范围，匹配指定范围内的任意字符。"},
    {"[^m-z]", "负值字符范围，匹配不在指定范围内的任意字符。"},
    {"\\b", "匹配一个单词边界，也就是单词和空格之间的位置。"},
    {"\\B", "匹配非单词边界。"},
    {"\\d", "与一个数字字符匹配。等价于[0-9]。"},
    {"\\D", "与一个非数字字符匹配。等价于[^0-9]。"},
    {"\\f", "与一个换页符匹配。等价于\\x0c。"},
    {"\\n", "与一个换行符匹配。等价于\\x0a。"},
    {"\\r", "与一个回车符匹配。等价于\\x0d。"},
    {"\\s", "与任何空白字符匹配，包括空格、制表符、换页符等。"},
    {"\\S", "与任何非空白字符匹配。"},
    {"\\t", "与一个制表符匹配。等价于\\x09。"},
    {"\\v", "与一个垂直制表符匹配。等价于\\x0b。"},
    {"\\w", "与任何单词字符匹配，包括下划线。等价于[A-Za-z0-9_]。"},
    {"\\W", "与任何非单词字符匹配。等价于[^A-Za-z0-9_]。"},
    {"\\num", "匹配num，其中num是一个正整数，引用第num个获取的匹配。"},
    {"\\n", "标识一个八进制转义值，n为一到三位的八进制数字。"},
    {"\\xn", "匹配n，其中n为两位十六进制数字表示的字符。"},
};

// A sample's title is padded to this many bytes before its pattern part;
// line feeds do not count.
constexpr size_t kSampleTitleWidth = 60;

// SampleText joins the parts in this order: optional line feed, title, afterTitle, padding,
// beforePattern, leadIn, pattern, trailing.
struct Sample {
  std::string_view title;
  std::string_view leadIn;   // "" for none
  std::string_view pattern;
  bool leadingLineFeed = true;
  std::string_view afterTitle = "";    // line feeds right behind the title
  std::string_view beforePattern = "";  // line feed in front of the pattern part
  std::string_view trailing = "";
};

struct SampleGroup {
  std::string_view caption;
  std::vector<Sample> samples;
};

// Built once on the first call as a function-local static, and the same vector is returned every
// time after that.
const std::vector<SampleGroup>& SampleGroups() {
  static const std::vector<SampleGroup> groups = {
      {"网页相关例程",
       {
           {"匹配HTML标记", "匹配HTML标记的正则表达式：", "<(\\S*?)[^>]*>.*?</\\1>|<.*? />"},
           {"匹配链接地址", "匹配链接地址的正则表达式：", "href *= *['\"]*(\\S+)[\"']"},
           {"匹配链接地址及标题", "匹配链接地址及标题的正则表达式：",
            "\\<a href *= *['\"]*(\\S+)[\"'].*\\>(.[^\\<]*)?\\</a>"},
           {"匹配网址URL", "匹配网址URL的正则表达式：", "[a-zA-z]+://[^\\s]*"},
           {"匹配IP地址", "匹配IP地址的正则表达式：", "\\d+\\.\\d+\\.\\d+\\.\\d+"},
           {"匹配Email地址", "匹配Email地址的正则表达式：", "\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*",
            true, "", "", "  "},
           {"匹配图片引用地址", "匹配图片引用地址的正则表达式：", "\\<img.*src *= *['\"]*(\\S+)[\"'].*\\>", true, "",
            "\n"},
           {"匹配账号是否合法", "匹配账号是否合法的正则表达式：", "^[a-zA-Z][a-zA-Z0-9_]{4,15}$", false},
           {"匹配密码是否合法", "匹配密码是否合法的正则表达式：", "^[a-zA-Z]\\w{5,17}$", true, "\n\n"},
       }},
      {"匹配号码例程",
       {
           {"匹配国内电话号码", "", "\\d{3}-\\d{8}|\\d{4}-\\d{7}"},
           {"匹配腾讯QQ号", "", "[1-9][0-9]{4,}"},
           {"匹配中国邮政编码", "", "[1-9]\\d{5}(?!\\d)"},
           {"匹配身份证", "", "\\d{15}|\\d{18}", true, "", "\n"},
       }},
      {"字符串相关例程",
       {
           {"匹配中文字符", "", "[\\u4e00-\\u9fa5]"},
           {"匹配双字节字符", "", "[^\\x00-\\xff]"},
           {"匹配空白行", "", "\\n\\s*\\r"},
           {"匹配首尾空白字符", "", "^\\s*|\\s*$"},
           {"匹配多行文本", "", "开始关键字([\\s\\S]*?)结束关键字", false},
       }},
  };
  return groups;
}

// Only pads, never cuts. "\\d" is 2 bytes and gets 9 spaces. "(pattern)" is 9 bytes and gets 2
// spaces. A symbol of 11 bytes or more stays as it is.
Text Padded(std::string_view text, size_t width) {
  Text result(text);
  if (result.size() < width) result.append(width - result.size(), ' ');
  return result;
}

// The title is padded after afterTitle is appended, but the width is measured on the title alone.
Text SampleText(const Sample& sample) {
  Text text = sample.leadingLineFeed ? "\n" : "";
  text += sample.title;
  text += sample.afterTitle;
  // Example: a 20-byte title gets 40 spaces. A title of 60 bytes or more gets none, and the
  // pattern part follows at once.
  text.append(kSampleTitleWidth > sample.title.size() ? kSampleTitleWidth - sample.title.size() : 0, ' ');
  text += sample.beforePattern;
  text += sample.leadIn;
  text += sample.pattern;
  text += sample.trailing;
  return text;
}

// Every item carries state image 1; the sample tree alone starts expanded.
void AppendItem(Bytes& content, const Text& text, int image, int level, bool expanded = false) {
  // Every item gets state image 1. Only an item passed with expanded set also gets
  // kTreeItemExpanded.
  const uint32_t flags = TreeStateImageFlags(1) | (expanded ? kTreeItemExpanded : 0);
  // The same picture index is passed for both the normal and the selected image, so an item keeps
  // its picture when selected.
  AppendTreeContentRecord(content, text, image, image, 0, flags, level);
}

// Replaces every non-overlapping `run` of spaces, left to right, by CR LF.
Text SpacesToLineBreaks(const Text& text, std::string_view run) {
  Text result;
  size_t from = 0;
  // Each search resumes after the run just replaced, so runs never overlap. Five spaces with a
  // two-space run become two CR LF and one space.
  for (size_t at = text.find(run); at != Text::npos; at = text.find(run, from)) {
    result.append(text, from, at - from);
    result += "\r\n";
    from = at + run.size();
  }
  result.append(text, from, Text::npos);
  return result;
}

}  // namespace

// Records come out in pre-order: the syntax category with its entries at level 2, then the
// expanded sample category with each group at level 2 and its samples at level 3.
Bytes SyntaxHelpContent() {
  Bytes content;
  AppendItem(content, "正则表达式语法", kHelpImageCategory, 1);
  for (const SyntaxEntry& entry : kSyntaxEntries) {
    AppendItem(content, Padded(entry.symbol, kSymbolWidth) + Text(entry.description), kHelpImageSyntaxEntry, 2);
  }
  AppendItem(content, "正则表达式例程", kHelpImageCategory, 1, true);
  for (const SampleGroup& group : SampleGroups()) {
    AppendItem(content, Text(group.caption), kHelpImageCategory, 2);
    for (const Sample& sample : group.samples) AppendItem(content, SampleText(sample), kHelpImageSample, 3);
  }
  return content;
}

Text SyntaxEntryHelpText(const Text& itemText) {
  Text text = itemText;
  while (text.find("   ") != Text::npos) text = SpacesToLineBreaks(text, "   ");
  return SpacesToLineBreaks(text, "  ");
}

std::optional<Text> SyntaxHelpFor(int image, const Text& itemText) {
  // The image index is what separates the kinds. A category item, or any other image, yields
  // nothing.
  if (image == kHelpImageSyntaxEntry) return SyntaxEntryHelpText(itemText);
  if (image == kHelpImageSample) return itemText;
  return std::nullopt;
}

}  // namespace corvala
