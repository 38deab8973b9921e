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

struct GlobalEmptyCase {
  const char* name;
  Text pattern;
  Text source;
  Flags flags;
  std::vector<std::vector<Text>> matches;  // per match: its text, then its groups
};

// With 全局 on, a pattern that can match empty text gives each empty match
// once and searches on one character further, as the object does on
// Windows; "^", "\b" and "$" see the whole source at every step.
TEST(RegexClass, GlobalRunOfPatternsThatMatchEmptyText) {
  ApartmentGuard apartment;
  const Flags multiline{{}, true, {}, {}};
  const Flags singleLine{{}, false, {}, {}};
  const std::vector<GlobalEmptyCase> cases = {
      {"StarBetweenOthers", "a*", "baaac", {}, {{""}, {"aaa"}, {""}, {""}}},
      {"DotStarOverLineBreaks", ".*", "ab\r\ncd", {}, {{"ab"}, {""}, {""}, {"cd"}, {""}}},
      {"OptionalWithoutCase", "x?", "aXb", {}, {{""}, {"X"}, {""}, {""}}},
      {"WordBoundaries", "\\b", "ab cd", {}, {{""}, {""}, {""}, {""}}},
      {"NotWordBoundaries", "\\B", "abc d", {}, {{""}, {""}}},
      {"EndOnEmptySource", "$", "", {}, {{""}}},
      {"StarOnEmptySource", "\\d*", "", {}, {{""}}},
      {"EmptyAlternative", "a|", "bab", {}, {{""}, {"a"}, {""}, {""}}},
      {"LeadingAndTrailingBlanks", "^\\s*|\\s*$", "  ab  ", singleLine, {{"  "}, {"  "}, {""}}},
      {"BlanksPerLine", "^\\s*|\\s*$", " a\n b ", multiline, {{" "}, {""}, {" "}, {" "}, {""}}},
      {"LineStartsMultiline", "^", "a\nb\nc", multiline, {{""}, {""}, {""}}},
      {"TextStartSingleLine", "^", "a\nb\nc", singleLine, {{""}}},
      {"LastWordSingleLine", "\\w*$", "ab cd", singleLine, {{"cd"}, {""}}},
      {"LastWordOfEachLine", "\\w*$", "ab\ncd", multiline, {{"ab"}, {""}, {"cd"}, {""}}},
      {"LazyStar", "a*?", "aa", {}, {{""}, {""}, {""}}},
      {"LookAheadOnly", "(?=a)", "baab", {}, {{""}, {""}}},
      {"GroupsOfEachMatch", "(a)|(b)?", "ab", {}, {{"a", "a", ""}, {"b", "", "b"}, {"", "", ""}}},
      {"OptionalGroup", "(\\w)?\\d?", "a1 2", {}, {{"a1", "a"}, {"", ""}, {"2", "2"}, {"", ""}}},
      {"ChineseText", "中*", "中中文", {}, {{"中中"}, {""}, {""}}},
  };
  for (const GlobalEmptyCase& c : cases) {
    SCOPED_TRACE(c.name);
    正则表达式类 regex;
    const Flags& f = c.flags;
    ASSERT_TRUE(regex.创建(c.pattern, c.source, f.caseSensitive, f.multiline, f.global, f.quote));
    ASSERT_EQ(regex.取匹配数量(), static_cast<int>(c.matches.size()));
    for (size_t i = 0; i < c.matches.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      EXPECT_EQ(regex.取匹配文本(n), c.matches[i][0]) << n;
      for (size_t j = 1; j < c.matches[i].size(); ++j)
        EXPECT_EQ(regex.取子匹配文本(n, static_cast<int>(j)), c.matches[i][j]) << n << "," << j;
    }
    EXPECT_EQ(regex.SubMatchCount(), static_cast<int>(c.matches[0].size()) - 1);
    EXPECT_EQ(regex.取匹配文本(static_cast<int>(c.matches.size()) + 1), "");
  }
}

TEST(RegexClass, NotGlobalAndRejectedPatternsThatMatchEmptyText) {
  ApartmentGuard apartment;
  正则表达式类 regex;
  ASSERT_TRUE(regex.创建("a*", "baaac", {}, {}, false));
  ASSERT_EQ(regex.取匹配数量(), 1);
  EXPECT_EQ(regex.取匹配文本(1), "");
  EXPECT_EQ(regex.ReplaceMatches("-"), "-baaac");
  EXPECT_FALSE(regex.创建("(a*", "baaac"));
  EXPECT_EQ(regex.取匹配数量(), 0);
  EXPECT_EQ(regex.ReplaceMatches("-"), "");
  // A pattern that only reads well inside the search's own wrapping is
  // still refused.
  EXPECT_FALSE(regex.创建("a*)|(b", "ab"));
  EXPECT_EQ(regex.取匹配数量(), 0);
}

TEST(RegexClass, ReplaceOfPatternsThatMatchEmptyText) {
  ApartmentGuard apartment;
  struct ReplaceCase {
    Text pattern, source, replacement, expected;
  };
  const ReplaceCase cases[] = {
      {"a*", "baaac", "a*", "a*ba*a*ca*"},
      {"^\\s*|\\s*$", "  ab  ", "^\\s*|\\s*$", "^\\s*|\\s*$ab^\\s*|\\s*$^\\s*|\\s*$"},
      {"(a)?", "xay", "[$1$&$$$`$'$2$0]", "[$xay$2$0]x[aa$xy$2$0][$xay$2$0]y[$xay$2$0]"},
      {"", "ab", "-", "-a-b-"},
      {"x*", "中文", "-", "-中-文-"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    正则表达式类 regex;
    ASSERT_TRUE(regex.创建(c.pattern, c.source, false, true, true, false));
    EXPECT_EQ(regex.ReplaceMatches(c.replacement), c.expected);
  }
}

// Thousands of steps, at odd and even positions, each reading the source
// from the character before its position: the text around each step and
// the characters each match takes come out as they stand in the source.
TEST(RegexClass, ALongRunOneMatchAtATimeSeesTheSourceAsItStands) {
  ApartmentGuard apartment;
  constexpr int kLines = 3000;
  Text source;
  for (int i = 0; i < kLines; ++i) source += (i % 2 ? "ab\n" : "中b\n");
  正则表达式类 regex;
  // Multi-line: a line start follows each line break, so every step looks
  // at the character before its position.
  ASSERT_TRUE(regex.创建("^(a|中)?", source, {}, true, true));
  ASSERT_EQ(regex.取匹配数量(), kLines + 1);
  for (int i = 0; i < kLines; ++i) {
    const Text first = i % 2 ? "a" : "中";
    ASSERT_EQ(regex.取匹配文本(i + 1), first) << i;
    ASSERT_EQ(regex.取子匹配文本(i + 1, 1), first) << i;
  }
  EXPECT_EQ(regex.取匹配文本(kLines + 1), "");
  Text replaced;
  for (int i = 0; i < kLines; ++i) replaced += "<>b\n";
  EXPECT_EQ(regex.ReplaceMatches("<>"), replaced + "<>");
  // Empty matches at every position but a word's inside.
  ASSERT_TRUE(regex.创建("\\B", Text(5001, 'w')));
  EXPECT_EQ(regex.取匹配数量(), 5000);
}

TEST(RegexClass, ALongRunOneMatchAtATimeAsksWhetherToGoOn) {
  ApartmentGuard apartment;
  正则表达式类 regex;
  int asked = 0;
  regex.SetKeepGoing([&] { return ++asked < 2; });
  // Long enough for some tenths of a second, a step taking microseconds.
  constexpr int kLength = 400000;
  ASSERT_TRUE(regex.创建("a*", Text(kLength, 'b')));
  EXPECT_EQ(asked, 2);
  EXPECT_GT(regex.取匹配数量(), 1);
  EXPECT_LT(regex.取匹配数量(), kLength + 1);
  // Asked no more, the run goes to the end.
  regex.SetKeepGoing(nullptr);
  ASSERT_TRUE(regex.创建("a*", "b b"));
  EXPECT_EQ(regex.取匹配数量(), 4);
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

// "$00" is text. Wine's object reads before its first group on it and
// faults (this test program would end), so the class builds such a replace
// from the object's matches, for patterns that never match empty too.
TEST(RegexClass, ReplaceWithDollarZeroZeroOfPatternsTheObjectRunsItself) {
  ApartmentGuard apartment;
  struct Case {
    Text pattern, source;
    bool global;
    Text replacement, expected;
  };
  const Case cases[] = {
      {"(\\d)", "a1b2", true, "$00[$1]$$00", "a$00[1]$00b$00[2]$00"},
      {"(\\d)", "a1b2", false, "$00", "a$00b2"},
      {"(文)(x)?", "中文文x", true, "<$00$1$2$&>", "中<$00文文><$00文x文x>"},
      {"(a)$00", "a", true, "(a)$00", "a"},
      {"b", "abc", true, "$001$0$", "a$001$0$c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replacement);
    正则表达式类 regex;
    ASSERT_TRUE(regex.创建(c.pattern, c.source, false, true, c.global));
    EXPECT_EQ(regex.ReplaceMatches(c.replacement), c.expected);
  }
  正则表达式类 rejected;
  EXPECT_FALSE(rejected.创建("(a", "a"));
  EXPECT_EQ(rejected.ReplaceMatches("$00"), "");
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
  // A run made one match at a time is shared the same way.
  original.emplace();
  ASSERT_TRUE(original->创建("b*", "abbc"));
  正则表达式类 steppedCopy(*original);
  original.reset();
  EXPECT_EQ(steppedCopy.取匹配数量(), 4);
  EXPECT_EQ(steppedCopy.取匹配文本(2), "bb");
  EXPECT_EQ(steppedCopy.ReplaceMatches("-"), "-a--c-");
}

}  // namespace
}  // namespace corvala
