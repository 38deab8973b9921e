/*
 * Checks Base64 encoding, the lenient decoder, trailing-zero stripping and UTF-8-to-GBK
 * conversion, using hex strings for the expected bytes. The decode table fixes how whitespace is
 * skipped and how a group stopped early fills its remaining slots.
 */
#include "framework/web/reply_decoders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codecs/codec_test_support.h"

namespace corvala {
namespace {

// "中" here is its GBK bytes D6 D0, so two bytes encode to three characters and one "=" pad.
TEST(Base64Encode, PadsTheLastGroup) {
  const std::vector<std::pair<Text, Text>> cases = {
      {"Man", "TWFu"}, {"Ma", "TWE="}, {"M", "TQ=="}, {"", ""}, {"ManMa", "TWFuTWE="},
  };
  for (const auto& [plain, encoded] : cases) EXPECT_EQ(Base64Encode(TextToBytes(plain)), encoded) << plain;
  EXPECT_EQ(Base64Encode(Hex("FB FF 00")), "+/8A");
  EXPECT_EQ(Base64Encode(TextToBytes("中")), "1tA=");
}

struct DecodeCase {
  std::string what;
  Text text;
  bool stripZeros;
  std::string expectedHex;
};

// Spaces, tabs, CR, LF and full-width spaces are skipped. Missing slots without pads decode as
// zero bytes, which stripZeros removes from the end.
TEST(Base64Decode, GroupsAndStops) {
  const std::vector<DecodeCase> cases = {
      {"full group", "TWFu", false, "4D 61 6E"},
      {"one pad", "TWE=", false, "4D 61"},
      {"two pads", "TQ==", false, "4D"},
      {"empty text", "", false, ""},
      {"spaces and CR LF", "TW Fu\r\n", false, "4D 61 6E"},
      {"lone line feed", "TWFu\n", false, "4D 61 6E"},
      {"wrapped with LF", "TWFu\nTWFu\n", false, "4D 61 6E 4D 61 6E"},
      {"wrapped with CR LF", "TWFu\r\nTWE=\r\n", false, "4D 61 6E 4D 61"},
      {"tabs", "\tTW\tFu\t", false, "4D 61 6E"},
      {"full-width space", "TW\xA1\xA1" "Fu", false, "4D 61 6E"},
      {"no pads", "TWE", false, "4D 61 00"},
      {"no pads, zeros stripped", "TWE", true, "4D 61"},
      {"two characters", "TQ", true, "4D"},
      // A stopped middle group still gives its three bytes; the stopping
      // byte keeps its own value ("=" is 61) and the last slot its 0.
      {"stopped middle group", "TQ==TWFu", false, "4D 0F 40 4D 61 6E"},
      // Its fourth slot keeps the value of the group before ("u" is 46).
      {"slot kept from the group before", "TWFuTQ==TWFu", false, "4D 61 6E 4D 0F 6E 4D 61 6E"},
      {"stop at the first slot drops three", "TWFu====", false, "4D 61 6E"},
      {"dash stops", "TW-u", false, "4D"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowHex(Base64Decode(c.text, c.stripZeros)), c.expectedHex) << c.what;
  }
}

// Lengths of 0, 1 and 2 modulo 3 cover every pad case. Each part begins with byte 0, so the
// one-argument decode must keep the zero bytes that the data holds.
TEST(Base64Decode, RoundTripsEveryByteValue) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  for (std::size_t n : {0u, 1u, 2u, 3u, 254u, 255u, 256u}) {
    const Bytes part(all.begin(), all.begin() + n);
    EXPECT_EQ(Base64Decode(Base64Encode(part)), part) << n;
  }
}

// Only zeros at the end are removed, and an all-zero input becomes empty.
TEST(StripTrailingZeros, OnlyTheTail) {
  EXPECT_EQ(StripTrailingZeros(Hex("41 00 00")), Hex("41"));
  EXPECT_EQ(StripTrailingZeros(Hex("00 00")), Bytes{});
  EXPECT_EQ(StripTrailingZeros(Hex("41 00 42")), Hex("41 00 42"));
  EXPECT_EQ(StripTrailingZeros(Bytes{}), Bytes{});
}

// Decoding stops at the first zero byte, and empty input gives empty text.
TEST(Utf8ToGbk, ReadsUtf8UpToTheFirstZero) {
  EXPECT_EQ(Utf8ToGbk(Hex("E4 B8 AD")), Text("中"));
  EXPECT_EQ(Utf8ToGbk(Hex("E4 B8 AD 00 41")), Text("中"));
  EXPECT_EQ(Utf8ToGbk(Hex("E4 B8 AD E6 96 87 41")), Text("中文A"));
  EXPECT_EQ(Utf8ToGbk(Bytes{}), Text());
  // A character GBK lacks (Thai U+0E01) becomes the default character.
  EXPECT_EQ(Utf8ToGbk(Hex("E0 B8 81")), Text("?"));
}

}  // namespace
}  // namespace corvala
