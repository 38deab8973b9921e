// The reader of empty matches against the standard library's ECMAScript
// regular expressions, natively: a pattern that the reference ever matches
// empty must be judged "may be empty", or the object's global run under
// Wine would meet that empty match and never end.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "regex_tool/empty_match.h"
#include "tests/regex/native/empty_match_reference.h"
#include "tests/regex/shown_text.h"

namespace corvala {
namespace {

using regex_tests::ShownText;

// Patterns once judged never empty, a quantifier behind an escape applying
// to its last character alone (the first ones as they were met, the
// rest found by the generator below): each matches empty text.
TEST(CanMatchEmptyAgainstReference, FormsOnceJudgedNeverEmpty) {
  const wchar_t* const patterns[] = {
      L"\\x20*", L"\\u0020*", L"\\cJ*", L"\\u3000*", L"\\x41?", L"\\x20{0,2}", L"\\u0061*?", L"a|\\x20*",
      L"(?:\\x20)*|a", L"\\cJ{0}", L"\\cJ*^", L"\\x41*\\B", L"(?:\\x20?)", L"\\cj?1{0,2}", L"\\u4e2d|\\x41?",
      L"[\\x20]{0}\\x20*", L"\\B\\x41{0,2}|\\*", L"\\u0061|\\u0020{0}?", L"b*\\00+2{1,}?|\\u0061{0,2}",
      L"(?=b.)\\d+?|\\cJ{0,}-*",
  };
  for (const wchar_t* pattern : patterns) {
    SCOPED_TRACE(ShownText(pattern));
    EXPECT_EQ(reference::FindsEmptyMatch(pattern), std::optional<bool>(true));
    EXPECT_TRUE(CanMatchEmpty(pattern));
  }
}

// A few thousand small patterns of every escape, class, group, look-ahead
// and quantifier form. Where the reference finds an empty match the reader
// must say so; it must also still find many patterns never empty, which
// keep the object's fast global run.
TEST(CanMatchEmptyAgainstReference, GeneratedPatterns) {
  std::mt19937 random(20261216);
  int accepted = 0;
  int empty = 0;
  int judgedNeverEmpty = 0;
  for (int i = 0; i < 6000; ++i) {
    const std::wstring pattern = reference::GeneratedPattern(random);
    const std::optional<bool> found = reference::FindsEmptyMatch(pattern);
    if (!found) continue;  // a pattern the reference refuses
    ++accepted;
    const bool judged = CanMatchEmpty(pattern);
    if (*found) {
      ++empty;
      EXPECT_TRUE(judged) << ShownText(pattern);
    } else if (!judged) {
      ++judgedNeverEmpty;
    }
  }
  EXPECT_GT(accepted, 3000);
  EXPECT_GT(empty, 1000);
  EXPECT_GT(judgedNeverEmpty, 1000);
}

}  // namespace
}  // namespace corvala
