// Taking hellos and list entries apart.
#include <gtest/gtest.h>

#include "launcher/embedded_tool_entry.h"

namespace corvala {
namespace {

TEST(HelloEntryTest, KeepsWhatFollowsTheLastBarOfAHello) {
  struct Case {
    const char* hello;
    const char* entry;  // null: no hello
  };
  const Case cases[] = {
      {"功能初始化｜902-Dravesh", "902-Dravesh"},
      {"功能初始化｜902-", "902-"},
      // A caption holding a bar leaves only what follows it.
      {"功能初始化｜902-甲｜77-乙", "77-乙"},
      {"功能初始化｜", ""},
      {"功能初始化902-Dravesh", nullptr},
      {"初始化｜902-Dravesh", nullptr},
      {"功能初始化 ｜902-Dravesh", nullptr},
      {"", nullptr},
      // An ASCII bar is not the full-width one.
      {"功能初始化|902-Dravesh", nullptr},
  };
  for (const Case& c : cases) {
    const auto entry = HelloEntry(c.hello);
    if (c.entry) {
      ASSERT_TRUE(entry.has_value()) << c.hello;
      EXPECT_EQ(*entry, c.entry) << c.hello;
    } else {
      EXPECT_FALSE(entry.has_value()) << c.hello;
    }
  }
}

TEST(ToolEntryTest, HandleBeforeTheFirstDashCaptionAfterTheLast) {
  struct Case {
    const char* entry;
    intptr_t window;
    const char* caption;
  };
  const Case cases[] = {
      {"902-Dravesh", 902, "Dravesh"},
      {"902-", 902, ""},
      {"902-Sarnethy", 902, "Sarnethy"},
      {"12-a-b", 12, "b"},
      {"abc-Dravesh", 0, "Dravesh"},
      {"-Dravesh", 0, "Dravesh"},
      {"902", 0, ""},
      {"", 0, ""},
      {"90 2-Dravesh", 0, "Dravesh"},
  };
  for (const Case& c : cases) {
    const ToolEntry parsed = ParseToolEntry(c.entry);
    EXPECT_EQ(parsed.window, c.window) << c.entry;
    EXPECT_EQ(parsed.caption, c.caption) << c.entry;
  }
}

TEST(ToolEntryTest, AWindowIsListedOnceItsLatestEntryInItsPlace) {
  struct Case {
    EmbeddedToolList list;
    const char* entry;
    EmbeddedToolList expected;
  };
  const Case cases[] = {
      {{}, "902-Dravesh", {"902-Dravesh"}},
      // Copies of a tool are other windows: each keeps its entry.
      {{"902-Dravesh"}, "903-Dravesh", {"902-Dravesh", "903-Dravesh"}},
      // The same window again, with the caption it has now, in its place.
      {{"901-", "902-Dravesh", "903-"}, "902-Vintrell", {"901-", "902-Vintrell", "903-"}},
      {{"902-a-b"}, "902-c", {"902-c"}},
      // Not the same window: 90 is no prefix match of 902.
      {{"902-"}, "90-", {"902-", "90-"}},
      // No handle at all is never the same window.
      {{"-a"}, "-b", {"-a", "-b"}},
  };
  for (const Case& c : cases) {
    EmbeddedToolList list = c.list;
    RememberToolEntry(list, c.entry);
    EXPECT_EQ(list, c.expected) << c.entry;
  }
}

TEST(ToolEntryTest, HandleValuesOutsideTheRangeAreNoHandle) {
  EXPECT_EQ(WindowHandleValue("+15"), 15);
  EXPECT_EQ(WindowHandleValue("-15"), -15);
  EXPECT_EQ(WindowHandleValue("+"), 0);
  EXPECT_EQ(WindowHandleValue("007"), 7);
  EXPECT_EQ(WindowHandleValue("9223372036854775807"), INTPTR_MAX);
  EXPECT_EQ(WindowHandleValue("9223372036854775808"), 0);
  EXPECT_EQ(WindowHandleValue("-9223372036854775808"), INTPTR_MIN);
  EXPECT_EQ(WindowHandleValue("99999999999999999999999"), 0);
}

}  // namespace
}  // namespace corvala
