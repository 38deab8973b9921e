/*
 * Checks the GBK-to-UTF-16, UTF-16-to-UTF-8 and GBK-to-UTF-8 byte converters against tables
 * written in hex. ShowHex turns each result into spaced hex so that a mismatch shows the bytes.
 * The cases fix how terminators and inner zero bytes are handled.
 */
#include "framework/byte_conversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codecs/codec_test_support.h"

namespace corvala {
namespace {

// A zero byte in the input ends the text, so "a\0b" gives only 61 00 plus the two-byte terminator.
// Empty input gives no bytes with or without the no-terminator flag.
TEST(GbkToUtf16Bytes, TerminatorUnlessAskedNot) {
  const std::vector<std::tuple<std::string, Text, bool, std::string>> cases = {
      {"abc", "abc", false, "61 00 62 00 63 00 00 00"},
      {"abc, no terminator", "abc", true, "61 00 62 00 63 00"},
      {"中", "中", false, "2D 4E 00 00"},
      {"empty", "", false, ""},
      {"empty, no terminator", "", true, ""},
      {"ends at a zero byte", Text("a\0b", 3), false, "61 00 00 00"},
      {"zero byte first", Text("\0b", 2), false, "00 00"},
  };
  for (const auto& [what, text, noTerminator, hex] : cases) {
    EXPECT_EQ(ShowHex(GbkToUtf16Bytes(text, noTerminator)), hex) << what;
  }
}

// The output ends at the first zero unit it meets, and an odd trailing byte never makes a unit.
TEST(Utf16ToUtf8Bytes, ConvertsUpToTheFirstZeroUnit) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"61 00 62 00 63 00 00 00", "61 62 63 00"},
      {"61 00 62", "61"},  // the odd byte is left out
      {"", ""},
      {"2D 4E", "E4 B8 AD"},
      // Units behind an inner zero unit leave zero bytes, as many as they need.
      {"61 00 00 00 2D 4E", "61 00 00 00 00"},
      {"00 00 62 00", "00 00"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ShowHex(Utf16ToUtf8Bytes(Hex(in))), out) << in;
}

// GBK text becomes UTF-8 with one trailing zero byte, but empty input gives no bytes at all.
TEST(GbkToUtf8Bytes, Utf8WithOneZeroByte) {
  EXPECT_EQ(ShowHex(GbkToUtf8Bytes("中")), "E4 B8 AD 00");
  EXPECT_EQ(ShowHex(GbkToUtf8Bytes("abc")), "61 62 63 00");
  EXPECT_EQ(ShowHex(GbkToUtf8Bytes("")), "");
}

}  // namespace
}  // namespace corvala
