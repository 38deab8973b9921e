#include "regex_tool/regex_object.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/automation/apartment_guard.h"

namespace corvala {
namespace {

struct Flags {
  std::optional<bool> caseSensitive, multiline, global, quote;
};

struct RegexCase {
  const char* name;
  Text pattern;
  Text source;
  Flags flags;
  bool created;
  std::vector<Text> matches;                  // in order, by 取匹配文本(1..)
  std::vector<std::vector<Text>> subMatches;  // per match, by 取子匹配文本
};

const std::vector<RegexCase>& Cases() {
  static const std::vector<RegexCase> cases = {
      {"DefaultsIgnoreCaseMultilineGlobal", "^ab", "AB\r\nab\r\nxab", {}, true, {"AB", "ab"}, {{}, {}}},
      {"CaseSensitive", "ab", "AB ab", {true, {}, {}, {}}, true, {"ab"}, {{}}},
      {"NotGlobalGivesTheFirstOnly", "a", "aaa", {{}, {}, false, {}}, true, {"a"}, {{}}},
      {"UnbalancedParenthesisRefused", "(ab", "ab", {}, false, {}, {}},
      {"NoMatchIsAnEmptyCollection", "xyz", "abc", {}, true, {}, {}},
      {"QuoteFlagOnMatchesADoubleQuote", "a#引号b", "a\"b a#引号b", {{}, {}, {}, true}, true, {"a\"b"}, {{}}},
      {"QuoteFlagOffMatchesTheMarker", "a#引号b", "a\"b a#引号b", {{}, {}, {}, false}, true, {"a#引号b"}, {{}}},
      {"SubMatchesAndASkippedOptionalGroup", "(\\d)(x)?", "1x2", {}, true, {"1x", "2"}, {{"1", "x"}, {"2", ""}}},
      {"DotDoesNotMatchCrOrLf", "a.b", "a\rb a\nb a-b", {}, true, {"a-b"}, {{}}},
      {"DotDoesNotMatchLfWhateverTheFlags", "a.b", "a\nb", {true, false, false, true}, true, {}, {}},
  };
  return cases;
}

TEST(RegexClass, TableOfPatternsSourcesAndFlags) {
  ApartmentGuard apartment;
  for (const RegexCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    正则表达式类 regex;
    const Flags& f = c.flags;
    EXPECT_EQ(regex.创建(c.pattern, c.source, f.caseSensitive, f.multiline, f.global, f.quote), c.created);
    ASSERT_EQ(regex.取匹配数量(), static_cast<int>(c.matches.size()));
    for (size_t i = 0; i < c.matches.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      EXPECT_EQ(regex.取匹配文本(n), c.matches[i]);
      for (size_t j = 0; j < c.subMatches[i].size(); ++j)
        EXPECT_EQ(regex.取子匹配文本(n, static_cast<int>(j) + 1), c.subMatches[i][j]);
      EXPECT_EQ(regex.取子匹配文本(n, static_cast<int>(c.subMatches[i].size()) + 1), "");
      EXPECT_EQ(regex.取子匹配文本(n, 0), "");
    }
    if (!c.matches.empty()) {
      EXPECT_EQ(regex.SubMatchCount(), static_cast<int>(c.subMatches[0].size()));
    }
    // Index 0 and an index past the count give empty texts.
    EXPECT_EQ(regex.取匹配文本(0), "");
    EXPECT_EQ(regex.取匹配文本(static_cast<int>(c.matches.size()) + 1), "");
    EXPECT_EQ(regex.取子匹配文本(0, 1), "");
  }
}

TEST(RegexClass, EmptyInstanceGivesZeroAndEmptyTexts) {
  ApartmentGuard apartment;
  正则表达式类 regex;
  EXPECT_EQ(regex.取匹配数量(), 0);
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_EQ(regex.取匹配文本(1), "");
  EXPECT_EQ(regex.PatternText(), "");
  EXPECT_EQ(regex.ReplaceMatches("x"), "");
}

TEST(RegexClass, ReplaceFollowsGlobalAndGroupReferences) {
  ApartmentGuard apartment;
  正则表达式类 regex;
  ASSERT_TRUE(regex.创建("(\\d)", "a1b2"));
  EXPECT_EQ(regex.ReplaceMatches("<$1>"), "a<1>b<2>");
  ASSERT_TRUE(regex.创建("\\d", "a1b2", false, true, false));
  EXPECT_EQ(regex.ReplaceMatches("#"), "a#b2");
  EXPECT_FALSE(regex.创建("(", "a1"));
  EXPECT_EQ(regex.PatternText(), "(");
  EXPECT_EQ(regex.ReplaceMatches("#"), "");
}

TEST(RegexClass, QuoteFlagResolvesEveryMarkerIntoThePattern) {
  ApartmentGuard apartment;
  正则表达式类 regex;
  ASSERT_TRUE(regex.创建("#引号x#引号", "", {}, {}, {}, true));
  EXPECT_EQ(regex.PatternText(), "\"x\"");
}

TEST(RegexClass, CopySharesTheRunAndOutlivesTheOriginal) {
  ApartmentGuard apartment;
  std::optional<正则表达式类> original(std::in_place);
  ASSERT_TRUE(original->创建("b+", "abbc bd"));
  正则表达式类 copy(*original);
  original.reset();
  EXPECT_EQ(copy.取匹配数量(), 2);
  EXPECT_EQ(copy.取匹配文本(2), "b");
  EXPECT_EQ(copy.ReplaceMatches("-"), "a-c -d");
}

}  // namespace
}  // namespace corvala
