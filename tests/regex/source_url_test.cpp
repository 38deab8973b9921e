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

}  // namespace
}  // namespace corvala
