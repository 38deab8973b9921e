#include "regex_tool/source_url.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvala {
namespace {

TEST(SourceUrlFromEntry, EntryTable) {
  struct Case {
    bool accepted;
    Text entry;
    std::optional<Text> url;
  };
  const std::vector<Case> cases = {
      {true, "", std::nullopt},
      {false, "", std::nullopt},
      {false, "x", std::nullopt},  // Cancel sends nothing whatever was typed
      {true, "HTTP://x", "HTTP://x"},
      {true, "hTtPs://x", "hTtPs://x"},
      {true, "https://x", "https://x"},
      {true, "http://x", "http://x"},
      {true, "x", "http://x"},
      {true, "http:/x", "http://http:/x"},
      {true, "ftp://x", "http://ftp://x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.accepted << " " << c.entry);
    EXPECT_EQ(SourceUrlFromEntry(c.accepted, c.entry), c.url);
  }
}

TEST(SourceTextFromBody, EachReadingStartsFromTheBytes) {
  const Bytes gbk = {0xD6, 0xD0, 0xCE, 0xC4};              // 中文 in GBK
  const Bytes utf8 = {0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87};  // 中文 in UTF-8
  struct Case {
    Bytes body;
    bool utf8;
    Text text;
  };
  const std::vector<Case> cases = {
      {gbk, false, "中文"},
      {utf8, true, "中文"},
      {{'a', 0, 'b'}, false, "a"},  // a byte array shown as text ends at its first zero byte
      {{'a', 0, 'b'}, true, "a"},
      {{}, false, kSourceFetchFailed},
      {{}, true, kSourceFetchFailed},
      {{0, 'x'}, true, kSourceFetchFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.utf8 << " " << c.body.size());
    EXPECT_EQ(SourceTextFromBody(c.body, c.utf8), c.text);
  }
  // The GBK reading of UTF-8 bytes is no step on the way back: reading the
  // same bytes as UTF-8 afterwards gives the text whole.
  EXPECT_NE(SourceTextFromBody(utf8, false), "中文");
  EXPECT_EQ(SourceTextFromBody(utf8, true), "中文");
}

}  // namespace
}  // namespace corvala
