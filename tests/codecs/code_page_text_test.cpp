/*
 * Exercises conversions between GBK, BIG5, UTF-8 and UTF-16 byte forms, covering pairwise cases,
 * round trips through each chain of conversions, and the replacement report of FromWideReplacing.
 * The kBig5 constants hold BIG5 bytes, so expected results can be written by joining them.
 */
#include "encoding_tool/code_page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codecs/codec_test_support.h"

namespace corvala {
namespace {

// BIG5 codes: 中 A4 A4, 國 B0 EA, 文 A4 E5.
const Text kBig5Zhong = "\xA4\xA4";
const Text kBig5Guo = "\xB0\xEA";

// Big5ToGbk stops at the first zero byte, so the second 中 after it is dropped. ASCII passes
// through unchanged.
TEST(CodePageText, Big5AndGbk) {
  EXPECT_EQ(ShowHex(GbkToBig5("中")), ShowHex(kBig5Zhong));
  EXPECT_EQ(Big5ToGbk(kBig5Zhong), Text("中"));
  EXPECT_EQ(ShowHex(GbkToBig5("中國")), ShowHex(kBig5Zhong + kBig5Guo));
  EXPECT_EQ(Big5ToGbk(kBig5Zhong + kBig5Guo + "\xA4\xE5"), Text("中國文"));
  // A simplified character BIG5 lacks becomes "?" and the rest still comes.
  EXPECT_EQ(ShowHex(GbkToBig5("中国文")), ShowHex(kBig5Zhong + "?" + "\xA4\xE5"));
  EXPECT_EQ(GbkToBig5(""), Text());
  EXPECT_EQ(Big5ToGbk(kBig5Zhong + Text("\0\xA4\xA4", 3)), Text("中"));
  EXPECT_EQ(Big5ToGbk("abc"), Text("abc"));
}

TEST(CodePageText, GbkAndUtf8Texts) {
  EXPECT_EQ(ShowHex(GbkToUtf8Text("中文")), "E4 B8 AD E6 96 87");
  EXPECT_EQ(Utf8TextToGbk("\xE4\xB8\xAD\xE6\x96\x87"), Text("中文"));
  EXPECT_EQ(Utf8TextToGbk(GbkToUtf8Text("中文 a-b")), Text("中文 a-b"));
  EXPECT_EQ(GbkToUtf8Text(""), Text());
  EXPECT_EQ(Utf8TextToGbk(""), Text());
}

// MultiByteToUtf16 appends a zero unit, and its buffer may carry more zero bytes past the first
// four, which the loop from index 2 allows. Utf16ToMultiByte stops at the first zero unit, so the
// trailing 41 00 is not converted.
TEST(CodePageText, MultiByteToUtf16EndsInAZeroUnit) {
  const Bytes zhong = MultiByteToUtf16("\xE4\xB8\xAD");
  ASSERT_GE(zhong.size(), 4u);
  EXPECT_EQ(ShowHex(Bytes(zhong.begin(), zhong.begin() + 4)), "2D 4E 00 00");
  for (std::size_t i = 2; i < zhong.size(); ++i) EXPECT_EQ(zhong[i], 0) << i;
  EXPECT_EQ(ShowHex(MultiByteToUtf16("中", kCodePageGbk)), "2D 4E 00 00");
  EXPECT_EQ(ShowHex(MultiByteToUtf16("")), "00 00");
  EXPECT_EQ(Utf16ToMultiByte(Hex("2D 4E 00 00 41 00"), kCodePageGbk), Text("中"));
  EXPECT_EQ(ShowHex(Utf16ToMultiByte(Hex("2D 4E"), kCodePageUtf8)), "E4 B8 AD");
}

// Utf16BytesToGbk drops an odd trailing byte and stops at a zero unit. Utf8BytesToUtf16 adds a
// terminator unit but gives nothing for empty input, where MultiByteToUtf16 gives 00 00.
TEST(CodePageText, Utf16AndUtf8Bytes) {
  EXPECT_EQ(Utf16BytesToGbk(Hex("2D 4E")), Text("中"));
  EXPECT_EQ(Utf16BytesToGbk(Hex("41 00 00 00 42 00")), Text("A"));
  EXPECT_EQ(Utf16BytesToGbk(Hex("41 00 42")), Text("A"));
  EXPECT_EQ(Utf16BytesToGbk(Bytes{}), Text());
  // e and a combining acute accent become GBK's one character for é.
  EXPECT_EQ(ShowHex(Utf16BytesToGbk(Hex("65 00 01 03"))), "A8 A6");
  EXPECT_EQ(ShowHex(Utf8BytesToUtf16(Hex("41 42"))), "41 00 42 00 00 00");
  EXPECT_EQ(ShowHex(Utf8BytesToUtf16(Hex("E4 B8 AD 00 41"))), "2D 4E 00 00");
  EXPECT_EQ(ShowHex(Utf8BytesToUtf16(Bytes{})), "");
}

// The third chain passes through UTF-8 text, raw UTF-8 bytes and UTF-16 before returning to GBK.
// The BIG5 round trip leaves out the full-width punctuation entry.
TEST(CodePageText, RoundTripsThroughEveryForm) {
  const std::vector<Text> texts = {"abc", "中文", "繁體中文", "a中b文c", "，。！"};
  for (const Text& text : texts) {
    EXPECT_EQ(Utf8TextToGbk(GbkToUtf8Text(text)), text);
    EXPECT_EQ(Utf16BytesToGbk(MultiByteToUtf16(text, kCodePageGbk)), text);
    EXPECT_EQ(Utf16ToMultiByte(Utf8BytesToUtf16(TextToBytes(GbkToUtf8Text(text))), kCodePageGbk), text);
  }
  for (const Text& traditional : std::vector<Text>{"abc", "中文", "繁體中文", "a中b文c"}) {
    EXPECT_EQ(Big5ToGbk(GbkToBig5(traditional)), traditional);
  }
}

// Each call writes the replaced flag, so the second call, whose only character maps, turns it back
// to false. The replacement byte passed in is what appears, as '#' for Thai U+0E01 in GBK.
TEST(CodePageText, UnmappableCharactersAreReported) {
  bool replaced = false;
  EXPECT_EQ(FromWideReplacing(L"\u4e2d\u56fd", kCodePageBig5, '?', &replaced), kBig5Zhong + "?");
  EXPECT_TRUE(replaced);
  EXPECT_EQ(FromWideReplacing(L"\u4e2d", kCodePageBig5, '?', &replaced), kBig5Zhong);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(FromWideReplacing(L"\u0e01x", kCodePageGbk, '#', &replaced), Text("#x"));
  EXPECT_TRUE(replaced);
}

}  // namespace
}  // namespace corvala
