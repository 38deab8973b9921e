/*
 * Tests the replacement side of a regex run. ExpandReplacement expands "$" forms in a replacement
 * against one MatchSpan, which holds a start, a length and the group texts. NamesGroupZero reports
 * whether a replacement's "$00" would be read as a form. ReplaceSpans splices one expansion into
 * the source for each match span.
 */
#include "regex_tool/replacement_text.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

struct ExpandCase {
  const wchar_t* replacement;
  const wchar_t* expected;
};

// Source "xaby", match "ab" at 1 with group 1 "a" and group 2 skipped.
TEST(ExpandReplacement, DollarFormsFollowTheObjectsRules) {
  const std::wstring source = L"xaby";
  // Start 1 and length 2 select "ab" in "xaby", so "$`" gives "x" and "$'" gives the text from
  // index 3, "y".
  MatchSpan match{1, 2, {L"a", L""}};
  // Traced examples: "$12" with only two groups reads "$1" and then a literal "2", giving "a2".
  // "$3" names no group and stays text. "$02" gives the empty group 2. "$20" gives group 2
  // followed by "0".
  const ExpandCase cases[] = {
      {L"plain", L"plain"},     {L"$$", L"$"},           {L"$&", L"ab"},        {L"$`", L"x"},
      {L"$'", L"y"},            {L"[$1]", L"[a]"},       {L"[$2]", L"[]"},      {L"$3", L"$3"},
      {L"$0", L"$0"},           {L"$01", L"a"},          {L"$12", L"a2"},       {L"$", L"$"},
      {L"a$", L"a$"},           {L"$x", L"$x"},          {L"$$1", L"$1"},       {L"$1$&$`", L"aabx"},
      // As Wine's object and node give them (Wine's object faults on "$00").
      {L"$00", L"$00"},         {L"$000", L"$000"},      {L"$001", L"$001"},    {L"$00|x*", L"$00|x*"},
      {L"$02", L""},            {L"$03", L"$03"},        {L"$0$1", L"$0a"},     {L"$10", L"a0"},
      {L"$20", L"0"},           {L"$99", L"$99"},        {L"$100", L"a00"},     {L"$$$", L"$$"},
      {L"$1$", L"a$"},          {L"$'$", L"y$"},
  };
  for (const ExpandCase& c : cases) {
    EXPECT_EQ(ExpandReplacement(c.replacement, source, match), c.expected)
        << std::string(c.replacement, c.replacement + wcslen(c.replacement));
  }
  // Two digits when that many groups exist.
  MatchSpan many{0, 1, {}};
  // Groups "a" through "l" make twelve, so "$12" gives "l" while "$13" falls back to "$1" plus
  // "3".
  for (int i = 1; i <= 12; ++i) many.groups.push_back(std::wstring(1, static_cast<wchar_t>(L'a' + i - 1)));
  EXPECT_EQ(ExpandReplacement(L"$12|$13|$1", source, many), L"l|a3|a");
  // Without groups every digit form is text.
  const MatchSpan bare{1, 2, {}};
  // With an empty group list, no digit form resolves, so the whole replacement comes back
  // unchanged.
  EXPECT_EQ(ExpandReplacement(L"$0|$00|$01|$1|$10|$", source, bare), L"$0|$00|$01|$1|$10|$");
}

// Dollar pairs are consumed first. In "$$$00", "$$" is one dollar and "$00" then starts a form. In
// "$$00", only "00" is left, so no form starts.
TEST(NamesGroupZero, OnlyADollarThatStartsAFormReadsGroupZero) {
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"$00", true},   {L"a$001", true}, {L"$$$00", true}, {L"$$00", false},
      {L"$0", false},   {L"$0$0", false}, {L"0$0", false},  {L"$", false},
      {L"", false},     {L"$01", false},
  };
  for (const auto& [replacement, expected] : cases) {
    EXPECT_EQ(NamesGroupZero(replacement), expected)
        << std::string(replacement, replacement + wcslen(replacement));
  }
}

TEST(ReplaceSpans, EmptyAndAdjacentMatchesEachTakeTheReplacement) {
  // "a*" over "baaac": "", "aaa", "", "".
  const std::vector<MatchSpan> matches = {{0, 0, {}}, {1, 3, {}}, {4, 0, {}}, {5, 0, {}}};
  // Trace: "" at 0, then "b", then "aaa" replaced, then "" at 4, then "c", then "" at 5. This
  // gives "a*" "b" "a*" "a*" "c" "a*".
  EXPECT_EQ(ReplaceSpans(L"baaac", matches, L"a*"), L"a*ba*a*ca*");
  EXPECT_EQ(ReplaceSpans(L"baaac", matches, L"<$&>"), L"<>b<aaa><>c<>");
  EXPECT_EQ(ReplaceSpans(L"baaac", {}, L"-"), L"baaac");
  // An empty source with one empty match at 0 yields just the expansion.
  EXPECT_EQ(ReplaceSpans(L"", {{0, 0, {}}}, L"-"), L"-");
}

}  // namespace
}  // namespace corvala
