#include "regex_tool/empty_match.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

struct EmptyCase {
  const wchar_t* pattern;
  bool canMatchEmpty;
};

// A false answer sends the pattern to the object's own global run, which
// under Wine never ends on an empty match: every way to an empty match must
// give true. A true answer for a pattern that always takes a character only
// costs time.
TEST(CanMatchEmpty, TableOfPatterns) {
  const EmptyCase cases[] = {
      // Parts that can be left out, anywhere in the pattern.
      {L"a*", true}, {L"x?", true}, {L"\\d*", true}, {L"a{0}", true}, {L"a{0,3}", true},
      {L"(ab)*", true}, {L"a*?", true}, {L"(?:a|b?)", true}, {L"(a?)+", true}, {L"(a?){3}", true},
      // Empty alternatives and groups.
      {L"a|", true}, {L"|a", true}, {L"a||b", true}, {L"()", true}, {L"(?:)", true},
      // Assertions and look-aheads take no character.
      {L"^", true}, {L"$", true}, {L"\\b", true}, {L"\\B", true}, {L"^\\s*|\\s*$", true},
      {L"(?=a)", true}, {L"(?!a)", true}, {L"^$", true}, {L"\\b+", true},
      // A back reference may stand for an empty group.
      {L"(a?)\\1", true}, {L"(a)|\\1", true},
      // Every match takes a character.
      {L"a", false}, {L"\\d+", false}, {L"a*b", false}, {L"^a", false}, {L"\\ba\\b", false},
      {L"(?=a)a", false}, {L"a{2}", false}, {L"(a|b)c?", false}, {L"[a-z]*x", false},
      {L".", false}, {L"\\.", false}, {L"\\\\", false}, {L"\\0", false}, {L"a|b", false},
      {L"(a)(b)", false}, {L"x(?:y|z)", false}, {L"\\u4e00*\\x41", false},
      // Classes end at their first unescaped "]": "[]" takes a character or fails.
      {L"[|]", false}, {L"[)]", false}, {L"[\\]|]", false}, {L"[]|", true}, {L"[^]*]", false},
      {L"[*]", false},
      // "{" that is no quantifier is a character.
      {L"a{", false}, {L"a{,2}", false}, {L"{x}", false}, {L"x{1,}", false},
      // Text the reader does not know counts as "may be empty".
      {L"(a", true}, {L"a)", true}, {L"*a", true}, {L"a\\", true}, {L"[a", true}, {L"(?<=a)b", true},
      {L"{2}a", true},
      // Chinese text is characters like any other.
      {L"中文", false}, {L"中?", true},
  };
  for (const EmptyCase& c : cases) {
    EXPECT_EQ(CanMatchEmpty(c.pattern), c.canMatchEmpty) << std::string(c.pattern, c.pattern + wcslen(c.pattern));
  }
}

// Deep nesting is read without running the stack out; past some depth the
// answer is "may be empty", which only costs time.
TEST(CanMatchEmpty, DeeplyNestedGroups) {
  const std::wstring shallow = std::wstring(50, L'(') + L"a" + std::wstring(50, L')');
  EXPECT_FALSE(CanMatchEmpty(shallow));
  const std::wstring deep = std::wstring(100000, L'(') + L"a" + std::wstring(100000, L')');
  EXPECT_TRUE(CanMatchEmpty(deep));
}

}  // namespace
}  // namespace corvala
