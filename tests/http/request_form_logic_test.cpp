#include "http_tool/request_form_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "framework/gbk_bytes.h"

namespace corvala {
namespace {

TEST(MillisecondStamp, TextFormsOfTheUnixTime) {
  EXPECT_EQ(MillisecondStampText(1700000000007), "1700000000007");
  EXPECT_EQ(MillisecondStampText(1700000000007, true), "1700000000");
  EXPECT_EQ(MillisecondStampText(1700000000120), "1700000000120");
  // Short values are filled on the right, never cut in the long form.
  EXPECT_EQ(MillisecondStampText(5), "0005000000000");
  EXPECT_EQ(MillisecondStampText(5, true), "0005000000");
  EXPECT_EQ(MillisecondStampText(99999999999999), "99999999999999");
  // A clock before 1970 stamps as 1970, never throws out of the handler.
  EXPECT_EQ(MillisecondStampText(-123), "0000000000000");
  EXPECT_EQ(MillisecondStampText(-5, true), "0000000000");
}

TEST(MillisecondStamp, CurrentStampIsTheUtcClock) {
  // Against the system's own UTC clock, independent of the time zone.
  const long long before = static_cast<long long>(time(nullptr)) * 1000;
  const Text stamp = MillisecondStamp();
  ASSERT_EQ(stamp.size(), 13u);
  EXPECT_LE(std::llabs(std::stoll(stamp) - before), 2000);
  EXPECT_EQ(MillisecondStamp(true).size(), 10u);
}

TEST(ByteMode, TimeAndFileMarkersAreSubstituted) {
  EXPECT_EQ(ReplaceTimeMarker("t={time}&u={time}", "123"), "t=123&u=123");
  EXPECT_EQ(ReplaceTimeMarker("{TIME}", "1"), "{TIME}");
  const Bytes file = {0x41, 0x00, 0xff};
  EXPECT_EQ(SubstituteFileBytes("a{hex}b", file), (Bytes{'a', 0x41, 0x00, 0xff, 'b'}));
  EXPECT_EQ(SubstituteFileBytes("{hex}{hex}", {0}), (Bytes{0, 0}));
  // Only the five bytes "{hex}" exactly: capitals stay.
  EXPECT_EQ(SubstituteFileBytes("{HEX}", file), TextToBytes("{HEX}"));
  EXPECT_EQ(SubstituteFileBytes("x", {}), TextToBytes("x"));
}

TEST(SubmitRefusal, UrlFirstThenPortThenPostBody) {
  struct Case {
    Text url;
    int method;
    Text body;
    std::optional<Text> message;
  } cases[] = {
      {"", 0, "", Text("抱歉,请您输入需要提交的地址！")},
      {"", 1, "", Text("抱歉,请您输入需要提交的地址！")},
      {"http://h/", 1, "", Text("抱歉,请您输入需要提交POST数据！")},
      {"http://h/", 1, "x=1", std::nullopt},
      {"http://h/", 0, "", std::nullopt},
      {"http://h/", 2, "", std::nullopt},
      // A port the system's 16 bits cannot hold, or none at all, is refused
      // before the POST body is looked at.
      {"http://127.0.0.1:70000/?x", 1, "", Text(kBadPortMessage)},
      {"http://127.0.0.1:x/", 0, "", Text(kBadPortMessage)},
      {"http://h:65535/", 0, "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SubmitRefusal(c.url, c.method, c.body), c.message) << c.url << c.method;
}

TEST(GbkCharCount, DoubleByteCharactersAndLineBreaksCountOnce) {
  EXPECT_EQ(GbkCharCount("a中\r\nb"), 4);
  EXPECT_EQ(GbkCharCount(""), 0);
  EXPECT_EQ(GbkCharCount("abc"), 3);
  EXPECT_EQ(GbkCharCount("中文"), 2);
  EXPECT_EQ(GbkCharCount("a\xd6"), 2);  // a lone lead byte at the end counts once
  EXPECT_EQ(GbkByteOffset("a中\r\nb", 3), 5u);
  EXPECT_EQ(GbkByteOffset("ab", 9), 2u);
}

TEST(GbkCharCount, LoneLineBreaksAndBytesOfNoCharacterCountOneEach) {
  // As the reply box steps its caret: a lead byte takes only a trail byte
  // (0x40 to 0xFE but 0x7F) with it, and a CR only the LF after it.
  struct Case {
    Text bytes;
    int count;
  } cases[] = {
      {"a\nb", 3},         {"a\rb", 3},         {"\r\r\n\n", 3},
      {"\x80" "a", 2},     {"\xFF\xA1", 2},    {"\x81\x7F", 2},
      {"\x81\x40", 1},    {"\xD6\r\n", 2},   {"\xFE\xFE\x80", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(GbkCharCount(c.bytes), c.count) << c.bytes;
  EXPECT_EQ(GbkByteOffset("\x80" "a中", 2), 2u);
  EXPECT_EQ(GbkByteOffset("\r\r\nx", 2), 3u);
}

TEST(FindDown, StartsAtTheCaretOrAfterTheSelection) {
  const Text text = "abc中\r\nabc";
  struct Case {
    CharRange selection;
    std::optional<CharRange> found;
  } cases[] = {
      {{0, 0}, CharRange{0, 3}},  // an occurrence at the very start
      {{0, 3}, CharRange{5, 3}},  // repeated clicks step on
      {{5, 3}, std::nullopt},
      {{1, 0}, CharRange{5, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindDownRange(text, "abc", c.selection), c.found) << c.selection.start;
  EXPECT_EQ(FindDownRange(text, "中\r\n", {0, 0}), (CharRange{3, 2}));
  EXPECT_EQ(FindDownRange(text, "", {0, 0}), std::nullopt);
  EXPECT_EQ(FindDownRange(text, "x", {0, 0}), std::nullopt);
  // A marker never matches at the second byte of a double-byte character,
  // nor takes half of one.
  EXPECT_EQ(FindDownRange("\xd6\xd0", "\xd0", {0, 0}), std::nullopt);
  EXPECT_EQ(FindDownRange("\xd6\xd0", "\xd6", {0, 0}), std::nullopt);
  // A byte of no character is one of its own: the letter after it is found.
  EXPECT_EQ(FindDownRange("\x80" "a", "a", {0, 0}), (CharRange{1, 1}));
  // A lone LF is a line break of its own; the LF of a CR LF is no match.
  EXPECT_EQ(FindDownRange("a\r\nb\nc", "\n", {0, 0}), (CharRange{3, 1}));
  EXPECT_EQ(FindDownRange("a\r\nb\rc", "\r", {0, 0}), (CharRange{3, 1}));
}

TEST(FindUp, LastOccurrenceStartingBeforeTheSelection) {
  const Text text = "abc中\r\nabc";
  struct Case {
    CharRange selection;
    std::optional<CharRange> found;
  } cases[] = {
      {{5, 3}, CharRange{0, 3}},
      {{8, 0}, CharRange{5, 3}},
      {{6, 0}, CharRange{5, 3}},  // starts before the caret, ends after it
      {{0, 3}, std::nullopt},     // a miss: the caller leaves the selection
  };
  for (const Case& c : cases) EXPECT_EQ(FindUpRange(text, "abc", c.selection), c.found) << c.selection.start;
  EXPECT_EQ(FindUpRange(text, "\r\n", {8, 0}), (CharRange{4, 1}));
}

TEST(PieceStarts, OnlyLongLinesArePiecedAndNeverInsideACharacterOrALineBreak) {
  using Starts = std::vector<std::size_t>;
  struct Case {
    const char* what;
    Text text;
    Starts want;
  } cases[] = {
      {"no line longer than the bound", "0123456789\r\n0123456789\n", {}},
      {"every piece's length", "abcdefghijklmnopqrstuvwxyz0123456789", {16, 32}},
      {"just after a space near the end", "aaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb", {15, 31}},
      {"a short line before the long one", "short\r\nabcdefghijklmnopqrstuvwxyz0123456789\r\nend", {23, 39}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PieceStarts(c.text, 20, 16), c.want);
  }
  // Double-byte characters, a lone lead byte and lone line breaks: each
  // piece begins where a character begins, never between CR and LF.
  Text mixed;
  for (int i = 0; i < 40; ++i) mixed += i % 7 ? "中" : "a\x81";
  mixed += "\r\n";
  for (int i = 0; i < 40; ++i) mixed += "文x";
  mixed += "\r";
  const Starts starts = PieceStarts(mixed, 20, 9);
  ASSERT_GT(starts.size(), 10u);
  std::vector<bool> characterStart(mixed.size(), false);
  for (std::size_t at = 0; at < mixed.size(); at += GbkCharLength(mixed, at)) characterStart[at] = true;
  for (std::size_t start : starts) {
    ASSERT_LT(start, mixed.size());
    EXPECT_TRUE(characterStart[start]) << start;
    EXPECT_NE(mixed[start], '\n') << start;
    EXPECT_NE(mixed[start], '\r') << start;
  }
  EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
}

TEST(PanelWheel, FortyFivePixelsANotchWithinTheLimits) {
  int position = kPanelStartPosition;
  const std::optional<int> downTops[] = {-46, -91, -136, -181, std::nullopt};
  for (const auto& top : downTops) {
    const PanelStep step = PanelWheelStep(position, -120);
    EXPECT_EQ(step.top, top);
    position = step.position;
  }
  EXPECT_EQ(position, 190);
  EXPECT_EQ(PanelWheelStep(190, 120).top, -145);
  const PanelStep atTop = PanelWheelStep(1, 120);
  EXPECT_EQ(atTop.position, 0);
  EXPECT_EQ(atTop.top, 0);
}

}  // namespace
}  // namespace corvala
