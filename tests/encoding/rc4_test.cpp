/*
 * Covers RC4 on raw bytes and its text forms, hex reading and writing, and the settings that hold
 * the menu and report keys. Rc4EncipherText writes upper-case hex and Rc4DecipherText reads hex
 * back, falling back to the text's own bytes when the text is not whole hex pairs. The settings
 * tests parse, format, save and load key=value lines; a missing line keeps the default and an
 * empty value gives the empty key.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "encoding_tool/encoding_settings.h"
#include "encoding_tool/hex_text.h"
#include "encoding_tool/rc4.h"

namespace corvala {
namespace {

struct Rc4Vector {
  const char* key;
  const char* plain;
  const char* cipherHex;
};

// The published test vectors of RC4.
const Rc4Vector kVectors[] = {
    {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
    {"Wiki", "pedia", "1021BF0420"},
    {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"},
};

TEST(Rc4, PublishedVectors) {
  for (const auto& v : kVectors) {
    SCOPED_TRACE(v.key);
    // Rc4 returns the raw cipher bytes; Rc4EncipherText returns the same bytes as upper-case hex.
    EXPECT_EQ(BytesToHexText(Rc4(TextToBytes(v.plain), v.key)), v.cipherHex);
    EXPECT_EQ(Rc4EncipherText(v.plain, v.key), v.cipherHex);
    EXPECT_EQ(Rc4DecipherText(v.cipherHex, v.key), v.plain);
  }
}

TEST(Rc4, TwiceGivesTheDataBack) {
  Bytes data;
  // i * 7 is cut to a byte, so the 300 bytes wrap past 255 and repeat.
  for (int i = 0; i < 300; ++i) data.push_back(static_cast<uint8_t>(i * 7));
  // The keys include the empty key and a GBK key of eight bytes.
  for (const char* key : {"tandrol", "583946270", "", "中文钥匙"}) {
    SCOPED_TRACE(key);
    const Bytes once = Rc4(data, key);
    EXPECT_EQ(once.size(), data.size());
    // For these keys and data the cipher differs from the input, so the round trip below is a real
    // test.
    EXPECT_NE(once, data);
    EXPECT_EQ(Rc4(once, key), data);
  }
}

TEST(Rc4, EmptyKeyKeepsTheIdentityState) {
  // i = 1, j = S[1] = 1, S[1] + S[1] = 2 and S[2] = 2.
  const Bytes out = Rc4({0x41, 0x42}, "");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], 0x41 ^ 2);
}

TEST(Rc4, EmptyDataGiveEmptyOutput) {
  EXPECT_TRUE(Rc4({}, "Key").empty());
  EXPECT_EQ(Rc4EncipherText("", "tandrol"), "");
  EXPECT_EQ(Rc4DecipherText("", "tandrol"), "");
}

TEST(Rc4, MenuTextsRoundTripThroughHexEvenWithZeroCipherBytes) {
  // Find a text whose cipher holds a zero byte: as plain text it would be cut.
  const Text key = "tandrol";
  const Text samples[] = {"中文 Text 123", "a\tb", "Attack at dawn", "编码工具"};
  for (const Text& text : samples) {
    SCOPED_TRACE(text);
    const Text hex = Rc4EncipherText(text, key);
    // Each cipher byte becomes two hex digits, so the length doubles.
    EXPECT_EQ(hex.size(), text.size() * 2);
    // The output is only upper-case hex digits.
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), Text::npos);
    EXPECT_EQ(Rc4DecipherText(hex, key), text);
  }
  Bytes withZero(40, 0);
  // Enciphering zeros gives the key stream itself, since x XOR 0 is x.
  const Bytes keystream = Rc4(withZero, key);
  // Plain bytes equal to the key stream encipher to zeros.
  Bytes plain(keystream.begin(), keystream.begin() + 4);
  plain.push_back('A');
  // Four zero cipher bytes show as "00000000", which a plain text would have lost at the first
  // zero.
  EXPECT_EQ(Rc4EncipherText(BytesToText(plain), key).substr(0, 8), "00000000");
}

TEST(Rc4, DecipherReadsHexWithBlanksAndAnyCase) {
  // Blanks, CR LF and lower-case digits between pairs are skipped when reading the hex.
  EXPECT_EQ(Rc4DecipherText("BB F3 16 E8\r\nD9 40 af 0a d3", "Key"), "Plaintext");
  EXPECT_EQ(Rc4DecipherText(" 10 21 BF 04 20 ", "Wiki"), "pedia");
}

TEST(Rc4, DecipherOfTextThatIsNoHexUsesItsBytes) {
  const Text plain = "中文";
  const Text cipher = BytesToText(Rc4(TextToBytes(plain), "Key"));
  // A zero byte would have cut the cipher when it became text, so the sizes must match before the
  // fallback is tested.
  ASSERT_EQ(cipher.size(), plain.size());  // no zero byte in this cipher
  EXPECT_EQ(Rc4DecipherText(cipher, "Key"), plain);
  // An odd number of digits is no hex either.
  EXPECT_EQ(Rc4DecipherText("ABC", "Key"), BytesToText(Rc4(TextToBytes("ABC"), "Key")));
}

TEST(HexText, ReadsOnlyWholePairsOfDigits) {
  EXPECT_EQ(HexTextToBytes("00ff10"), (Bytes{0x00, 0xFF, 0x10}));
  // Blanks may fall even between the two digits of a pair, as in "F\tF".
  EXPECT_EQ(HexTextToBytes("0 0 F\tF"), (Bytes{0x00, 0xFF}));
  // Empty or blank text gives no value at all rather than empty bytes.
  EXPECT_FALSE(HexTextToBytes(""));
  EXPECT_FALSE(HexTextToBytes("   "));
  EXPECT_FALSE(HexTextToBytes("0"));
  EXPECT_FALSE(HexTextToBytes("0G"));
  // Non-ASCII bytes are not hex digits, so the GBK text gives no value.
  EXPECT_FALSE(HexTextToBytes("中文"));
  EXPECT_EQ(BytesToHexText({0x00, 0xAB, 0x0F}), "00AB0F");
}

TEST(EncodingSettings, DefaultsAreTheKnownKeys) {
  const EncodingSettings defaults;
  EXPECT_EQ(defaults.menuKey, "tandrol");
  EXPECT_EQ(defaults.reportKey, "583946270");
  // Empty content has no lines, so both keys keep their defaults.
  const EncodingSettings parsed = ParseEncodingSettings("");
  EXPECT_EQ(parsed.menuKey, "tandrol");
  EXPECT_EQ(parsed.reportKey, "583946270");
}

TEST(EncodingSettings, ParsesLinesAndSkipsWhatItDoesNotKnow) {
  const EncodingSettings s =
      ParseEncodingSettings("# comment\r\n menu_key =my key \r\nother=1\nno equals\n");
  // The name is matched with blanks trimmed; the value is everything after the '=', trailing blank
  // included.
  EXPECT_EQ(s.menuKey, "my key ");
  EXPECT_EQ(s.reportKey, "583946270");
  const EncodingSettings t = ParseEncodingSettings("report_key=a=b");
  // Only the first '=' splits, so later ones stay in the value.
  EXPECT_EQ(t.reportKey, "a=b");
}

TEST(EncodingSettings, AnEmptyValueIsTheEmptyKeyAndAMissingLineTheDefault) {
  struct Case {
    const char* content;
    const char* menuKey;
    const char* reportKey;
  };
  const Case cases[] = {
      {"menu_key=\r\nreport_key=\r\n", "", ""},
      {"menu_key=\n", "", "583946270"},
      {"report_key=", "tandrol", ""},
      {"menu_key=a\r\nmenu_key=\r\n", "", "583946270"},  // the last line counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const EncodingSettings s = ParseEncodingSettings(c.content);
    EXPECT_EQ(s.menuKey, c.menuKey);
    EXPECT_EQ(s.reportKey, c.reportKey);
    // Formatting and parsing again must keep an empty key empty rather than turning it back into
    // the default.
    const EncodingSettings back = ParseEncodingSettings(FormatEncodingSettings(s));
    EXPECT_EQ(back.menuKey, s.menuKey);
    EXPECT_EQ(back.reportKey, s.reportKey);
  }
  // The empty key reaches the cipher as the empty key, not as the default.
  const EncodingSettings empty = ParseEncodingSettings("menu_key=\r\n");
  EXPECT_EQ(Rc4EncipherText("A", empty.menuKey), "43");  // 0x41 ^ 2: the identity state
}

TEST(EncodingSettings, FormatAndParseRoundTrip) {
  EncodingSettings s;
  s.menuKey = "中文钥匙";
  s.reportKey = "123";
  const EncodingSettings back = ParseEncodingSettings(FormatEncodingSettings(s));
  EXPECT_EQ(back.menuKey, s.menuKey);
  EXPECT_EQ(back.reportKey, s.reportKey);
}

TEST(EncodingSettings, FileSaveAndLoad) {
  // A Chinese file name, as the program's folder "插件" has one.
  const std::wstring path = L"encoding_settings_\u8BBE\u7F6E.ini";
  // Removes any file left by an earlier run, so the first load finds nothing.
  _wremove(path.c_str());
  bool found = true;
  // A missing file gives the defaults and sets found to false.
  EXPECT_EQ(LoadEncodingSettings(path, &found).menuKey, "tandrol");
  EXPECT_FALSE(found);
  EncodingSettings s;
  s.menuKey = "other";
  ASSERT_TRUE(SaveEncodingSettings(path, s));
  const EncodingSettings back = LoadEncodingSettings(path, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(back.menuKey, "other");
  // The report key was never changed, so the default survives the save and the load.
  EXPECT_EQ(back.reportKey, "583946270");
  _wremove(path.c_str());
}

}  // namespace
}  // namespace corvala
