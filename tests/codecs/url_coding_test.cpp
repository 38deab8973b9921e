/*
 * Checks UrlEncode's keep set and its choice of GBK or UTF-8 bytes, and UrlDecode's handling of
 * malformed escapes.
 */
#include "encoding_tool/url_coding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codecs/codec_test_support.h"

namespace corvala {
namespace {

struct EncodeCase {
  Text text;
  bool keepSet;
  bool utf8;
  Text expected;
};

// The keep set holds only letters, digits, "-" and ".". So "_", "~" and "+" are escaped, and with
// keepSet false every byte is.
TEST(UrlEncode, EveryByteOutsideTheKeepSet) {
  const std::vector<EncodeCase> cases = {
      {"a b/c", true, false, "a%20b%2Fc"},
      {"a b/c", false, false, "%61%20%62%2F%63"},
      {"中", true, false, "%D6%D0"},
      {"中", true, true, "%E4%B8%AD"},
      {"", true, false, ""},
      {"-.09AZaz", true, false, "-.09AZaz"},
      {"_~+", true, false, "%5F%7E%2B"},
      {"中a", false, true, "%E4%B8%AD%61"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlEncode(c.text, c.keepSet, c.utf8), c.expected) << c.text << " keep=" << c.keepSet;
  }
}

struct DecodeCase {
  std::string what;
  Text text;
  bool utf8;
  Text expected;
};

// Each hex digit is valued on its own, so a missing or non-hex digit still gives a byte: "%2"
// becomes 0x20 and "%G1" becomes 0xE1. A decoded zero byte is dropped, and "+" stays as it is.
TEST(UrlDecode, TwoBytesAfterEachPercent) {
  const std::vector<DecodeCase> cases = {
      {"UTF-8", "%e4%b8%ad", true, "中"},
      {"GBK", "%D6%D0", false, "中"},
      {"missing digit counts 0", "%41%2", false, "A "},
      {"non-digit counts -2", "%G1", false, "\xE1"},
      {"decoded zero adds nothing", "%00A", false, "A"},
      {"percent at the end", "A%", false, "A"},
      {"plus stays", "a+b", false, "a+b"},
      {"lower-case digits", "%2f%2F", false, "//"},
      {"no escapes", "abc", false, "abc"},
      {"round trip", UrlEncode("中文 a/b", true, true), true, "中文 a/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowHex(UrlDecode(c.text, c.utf8)), ShowHex(c.expected)) << c.what;
}

}  // namespace
}  // namespace corvala
