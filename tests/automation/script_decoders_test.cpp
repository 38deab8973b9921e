#include "framework/web/script_decoders.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

TEST(UnescapeUnicode, DecodesEscapesAndKeepsEveryOtherCharacter) {
  struct Case {
    Text input;
    Text expected;
  } cases[] = {
      {"\\u4e2d\\u6587", "中文"},
      {"\\u4E2D", "中"},
      {"\\u4e2d\\n", "中\n"},          // the literal's own escapes take effect
      {"a\\\\b", "a\\b"},               // two backslashes give one
      {"%41%u4e2d", "A中"},
      {"it's \\u4e2d", "it's 中"},      // an apostrophe survives
      {"a\r\nb\r\n'c'", "a\r\nb\r\n'c'"},
      {"line\nfeed", "line\nfeed"},    // a lone line feed too
      {"\xA1\xAF x", "\xA1\xAF x"},    // a real full-width quote comes back unchanged
      {"{$}", "{$}"},
      {"end\\", "end\\"},              // a backslash cannot swallow the closing quote
      {"\\'", "\\'"},           // so is one before an apostrophe
      {"\r\\u4e2d", "中"},             // a leading lone CR is dropped
      {"中文abc", "中文abc"},
      {"", ""},
      // A lead byte without its trail takes no quote, line break or the
      // closing quote along into one character: it reads as "?".
      {"\\u4e2d\x81", "中?"},
      {"\x81';x='", "?';x='"},
      {"\x81\r\nb", "?\r\nb"},
      {"\\\xFE", "\\?"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapeUnicode(c.input), c.expected) << c.input;
}

TEST(UnescapeUnicode, ABackslashInsideADoubleByteCharacterIsNoEscape) {
  // 癨 is D5 5C in GBK: its second byte is a backslash.
  const Text text = "\xD5\x5Cu4e2d";
  EXPECT_EQ(UnescapeUnicode(text), text);
}

TEST(UnescapeUnicode, AFailingScriptGivesTheInputUnchanged) {
  // A short hex escape, which the script engine rejects (a loaded script
  // would give "x4g"), makes the literal fail to load.
  const Text broken = "\\x4g \\u4e2d";
  EXPECT_EQ(UnescapeUnicode(broken), broken);
}

struct BytesCase {
  Bytes bytes;
  Text text;
};

const BytesCase kUtf16Cases[] = {
    {{0x2D, 0x4E}, "中"},
    {{0xFF, 0xFE, 0x2D, 0x4E, 0x87, 0x65}, "中文"},  // the mark is no character
    {{0x2D, 0x4E, 0x41}, "中"},                      // an odd last byte is dropped
    {{0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, "A"},     // the text ends at a zero unit
    {{0xFF, 0xFE}, ""},
    {{}, ""},
};

TEST(UnicodeBytesToText, ReadsUtf16LittleEndian) {
  for (const BytesCase& c : kUtf16Cases) EXPECT_EQ(UnicodeBytesToText(c.bytes), c.text);
}

TEST(UnicodeBytesToText, OurOwnReadingGivesTheSameText) {
  for (const BytesCase& c : kUtf16Cases) EXPECT_EQ(Utf16LeBytesToText(c.bytes), c.text);
}

}  // namespace
}  // namespace corvala
