/*
 * Tests the GBK-aware text helpers on tables of input and expected output, each row traced by its
 * name. Throughout, a marker matches only at a character boundary: a lead byte carries the next
 * byte with it, so a marker that starts on a trail byte or spans two characters never matches.
 * Ignoring case folds ASCII letters only. Start positions are 1-based, and an option left as {} is
 * passed to the function as absent.
 */
#include "framework/gbk_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace corvala {
namespace {

// "啊" is B0 A1 and "｜" is A3 FC in GBK: "啊啊" holds the bytes A1 B0 across
// its character boundary, and "\xB0\xA3\xFC\x40" holds A3 FC across one.
const Text kAh = "啊";
const Text kBar = "｜";
const Text kBarAcrossBoundary = "\xB0\xA3\xFC\x40";
// TextAfter on this at "｜" gives "902-Tessivar", which the hello test then splits at "-".
const Text kHello = "功能初始化｜902-Tessivar";

// `from` and `ignoreCase` are optional, so a row can leave them unset. The rows show that 0 and
// negative starts act as 1, and false acts like unset.
struct SplitCase {
  std::string what;
  Text text;
  Text marker;
  std::optional<int> from;
  std::optional<bool> ignoreCase;
  Text expected;
};

// With a start position, the search begins there. For example, "123-ab-c" from 5 skips the "-" at
// 4, finds the one at 7 and gives "123-ab". Start 2 in kAh + "-" lands on 啊's trail byte, and the
// "-" at 3 is still found.
TEST(GbkText, TextBeforeCutsAtTheFirstMarker) {
  const std::vector<SplitCase> cases = {
      {"first of two markers", "123-ab-c", "-", {}, {}, "123"},
      {"marker at the very start", "-abc", "-", {}, {}, ""},
      {"marker missing", "abc", "-", {}, {}, ""},
      {"empty marker", "abc", "", {}, {}, ""},
      {"empty text", "", "-", {}, {}, ""},
      {"case matters", "ABC", "b", {}, {}, ""},
      {"ignore case given", "ABC", "b", {}, true, "A"},
      {"ignore case given as false", "ABC", "b", {}, false, ""},
      {"start position skips the first marker", "123-ab-c", "-", 5, {}, "123-ab"},
      {"start position on the marker", "123-ab-c", "-", 4, {}, "123"},
      {"start position 0 means 1", "123-ab-c", "-", 0, {}, "123"},
      {"negative start position means 1", "123-ab-c", "-", -3, {}, "123"},
      {"start position past the end", "123-ab-c", "-", 20, {}, ""},
      {"hello head", kHello, kBar, {}, {}, "功能初始化"},
      {"bar only as a whole character", kBarAcrossBoundary + kBar + "x", kBar, {}, {}, kBarAcrossBoundary},
      {"no bar inside characters", kBarAcrossBoundary, kBar, {}, {}, ""},
      {"two-byte marker across a boundary", kAh + kAh + "\xA1\xB0" "z", "\xA1\xB0", {}, {}, kAh + kAh},
      {"one-byte marker equal to a trail byte", "\x81\x41" "A", "A", {}, {}, "\x81\x41"},
      {"ignore case still skips trail bytes", "\x81\x61" "A", "a", {}, true, "\x81\x61"},
      {"double-byte marker compared exactly", "\x81\x61\x81\x41", "\x81\x41", {}, true, "\x81\x61"},
      {"start position inside a character", kAh + "-" + kAh + "-", "-", 2, {}, kAh},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextBefore(c.text, c.marker, c.from, c.ignoreCase), c.expected);
  }
}

// Only markers that end before the start position count, and the last of them is taken. In
// "123-ab-c" from 7, the "-" at 4 gives "ab-c". From 4, that "-" ends at 4 and is not before it,
// so the result is empty.
TEST(GbkText, TextAfterCutsAtTheLastMarker) {
  const std::vector<SplitCase> cases = {
      {"last of two markers", "123-ab-c", "-", {}, {}, "c"},
      {"marker at the very end", "abc-", "-", {}, {}, ""},
      {"marker missing", "abc", "-", {}, {}, ""},
      {"empty marker gives the whole text", "abc", "", {}, {}, "abc"},
      {"empty marker in empty text", "", "", {}, {}, ""},
      {"longer marker", "a<>b<>c", "<>", {}, {}, "c"},
      {"case matters", "AbC", "B", {}, {}, ""},
      {"ignore case given", "AbCbD", "B", {}, true, "D"},
      {"marker wholly before the start position", "123-ab-c", "-", 7, {}, "ab-c"},
      {"marker ending at the start position is not before it", "123-ab-c", "-", 4, {}, ""},
      {"start position just after the last marker", "123-ab-c", "-", 8, {}, "c"},
      {"start position past the end", "123-ab-c", "-", 50, {}, "c"},
      {"hello tail", kHello, kBar, {}, {}, "902-Tessivar"},
      {"bar only as a whole character", "x" + kBar + kBarAcrossBoundary, kBar, {}, {}, kBarAcrossBoundary},
      {"no bar inside characters", kBarAcrossBoundary, kBar, {}, {}, ""},
      {"two-byte marker across a boundary", "z" "\xA1\xB0" + kAh + kAh, "\xA1\xB0", {}, {}, kAh + kAh},
      {"one-byte marker equal to a trail byte", "A\x81\x41", "A", {}, {}, "\x81\x41"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextAfter(c.text, c.marker, c.from, c.ignoreCase), c.expected);
  }
}

TEST(GbkText, HelloSplitsIntoHandleAndCaption) {
  const Text tail = TextAfter(kHello, kBar);
  EXPECT_EQ(TextBefore(tail, "-"), "902");
  EXPECT_EQ(TextAfter(tail, "-"), "Tessivar");
  // A marker at the very end leaves nothing after it, so the result is empty rather than an error.
  EXPECT_EQ(TextAfter(TextAfter("功能初始化｜902-", kBar), "-"), "");
}

struct BetweenCase {
  std::string what;
  Text text;
  Text start;
  Text end;
  std::optional<int> from;
  std::optional<bool> ignoreCase;
  Text expected;
};

// The first start marker at or after the start position is found, then the first end marker after
// it. An empty start marker reads from the beginning, and an empty end marker gives empty. In
// "<a><b>" from 3, the "<" at 4 starts the match, giving "b". "#引号" inside a marker matches a
// double quote.
TEST(GbkText, TextBetweenTakesWhatLiesBetweenMarkers) {
  const std::vector<BetweenCase> cases = {
      {"simple", "a<b>c", "<", ">", {}, {}, "b"},
      {"first start, first end after it", "x>a<b>c<d>", "<", ">", {}, {}, "b"},
      {"end right after start", "a<>c", "<", ">", {}, {}, ""},
      {"empty end marker", "a<b>c", "<", "", {}, {}, ""},
      {"empty start marker", "a<b>c", "", ">", {}, {}, "a<b"},
      {"start missing", "abc", "<", ">", {}, {}, ""},
      {"end missing", "a<bc", "<", ">", {}, {}, ""},
      {"start marker at the very end", "abc<", "<", "", {}, {}, ""},
      {"quote word as start marker", "say \"hi\" now", "#引号", "#引号", {}, {}, "hi"},
      {"quote word inside a marker", "<iframe src=\"page.html\">", "<iframe src=#引号", "#引号", {}, {},
       "page.html"},
      {"start position skips a pair", "<a><b>", "<", ">", 3, {}, "b"},
      {"case matters", "<B>x</B>", "<b>", "</b>", {}, {}, ""},
      {"ignore case given", "<B>x</B>", "<b>", "</b>", {}, true, "x"},
      {"double-byte markers", "前" + kBar + "值" + kBar + "后", kBar, kBar, {}, {}, "值"},
      {"end marker not inside a character", "<" + kBarAcrossBoundary + kBar, "<", kBar, {}, {},
       kBarAcrossBoundary},
  };
  for (const BetweenCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextBetween(c.text, c.start, c.end, c.from, c.ignoreCase), c.expected);
  }
}

TEST(GbkText, QuoteWordIsReplacedOnlyInTextBetween) {
  // Outside TextBetween, "#引号" is matched literally and does not stand for a quote.
  EXPECT_EQ(TextBefore("a#引号b", "#引号"), "a");
  EXPECT_EQ(TextBefore("a\"b", "#引号"), "");
}

TEST(GbkText, MarkerBytesInsideDoubleByteCharactersNeverMatch) {
  // 0xB0 0x2E is no GBK character, but the rule is by byte class: a lead
  // byte takes the next byte along, so the "." there is not a separator.
  EXPECT_EQ(SplitText("a.\xB0.b", "."), (TextList{"a", "\xB0.b"}));
  // "啊" is B0 A1: "啊啊" holds A1 B0 across the boundary, never matched.
  EXPECT_FALSE(FindMarker("啊啊", "\xA1\xB0").has_value());
  // FindMarker returns a 0-based byte offset: 啊 starts at byte 1 of "x啊".
  EXPECT_EQ(FindMarker("x啊", "啊"), std::optional<std::size_t>(1));
  // A full-width space across two characters is no space.
  EXPECT_EQ(TrimSpaces("\xB0\xA1\xA1\x41"), "\xB0\xA1\xA1\x41");
  EXPECT_EQ(RemoveSpaces("\xB0\xA1\xA1\x41 "), "\xB0\xA1\xA1\x41");
  // Full-width spaces and ASCII spaces at both ends are all trimmed.
  EXPECT_EQ(TrimSpaces("\xA1\xA1 \xA1\xA1"), "");
  // 0x41 after the lead byte C1 is a trail byte, so LowerAscii leaves it as "A".
  EXPECT_EQ(LowerAscii("AB\xC1\x41"), "ab\xC1\x41");
  // Ignoring case folds ASCII letters only: a trail byte that looks like
  // "A" is part of a character and matches only itself.
  EXPECT_EQ(FindMarker("x\xC1\x41Set", "\xC1\x41set", 0, true), std::optional<std::size_t>(1));
  EXPECT_FALSE(FindMarker("x\xC1\x41", "\xC1\x61", 0, true).has_value());
}

}  // namespace
}  // namespace corvala
