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
      // An escape is read whole: a quantifier behind it applies to all of it.
      {L"\\x20*", true}, {L"\\u0020*", true}, {L"\\u3000*", true}, {L"\\cJ*", true}, {L"\\x41?", true},
      {L"\\x20{0,2}", true}, {L"[\\x20]*", true}, {L"(?:\\x20)*", true}, {L"a|\\x20*", true},
      {L"\\d{0,2}", true}, {L"\\u0061*?", true},
      {L"\\x20", false}, {L"\\x20+", false}, {L"\\u3000\\x41", false}, {L"\\cJ", false}, {L"\\x20{1,}", false},
      // Cut short, "\x" and "\u" are the letters themselves and the digits characters.
      {L"\\x2", false}, {L"\\u00e", false}, {L"\\x", false}, {L"\\x2+", false},
      // The object's octal characters take every octal digit behind "\0"
      // up to the value 255 ("\0101" is "A").
      {L"\\012*", true}, {L"\\0101?", true}, {L"\\012", false}, {L"\\00000000001", false},
      // A back reference of two digits, to a group that took no part.
      {L"(a)(a)(a)(a)(a)(a)(a)(a)(a)(a)b|\\10", true},
      // "\c" without its letter reads differently from reader to reader.
      {L"\\c", true}, {L"\\c\\*", true}, {L"\\c1", true}, {L"[\\c]a]", true},
      // Escapes inside classes: only where the class ends counts.
      {L"[^\\]]", false}, {L"[a-z\\-]+", false}, {L"[\\x20-\\x7e]", false}, {L"[\\]]*", true},
      {L"[\\cJ]", false},
      // Look-aheads with escapes, lazy counts.
      {L"(?=\\x20)", true}, {L"(?!\\u0020)\\w", false}, {L"\\x41{0,3}?", true}, {L"\\x41{2}?", false},
  };
  for (const EmptyCase& c : cases) {
    EXPECT_EQ(CanMatchEmpty(c.pattern), c.canMatchEmpty) << std::string(c.pattern, c.pattern + wcslen(c.pattern));
  }
}

// A zero character in the pattern: a reader of zero-terminated text stops
// there, so what comes before it counts as a pattern of its own as well.
TEST(CanMatchEmpty, PatternWithAZeroCharacter) {
  EXPECT_TRUE(CanMatchEmpty(std::wstring(L"a\0|b*", 5)));  // whole
  EXPECT_TRUE(CanMatchEmpty(std::wstring(L"a*\0b", 4)));   // up to the zero
  EXPECT_FALSE(CanMatchEmpty(std::wstring(L"ab\0c", 4)));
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
