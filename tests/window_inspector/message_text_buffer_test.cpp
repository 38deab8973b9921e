// The memory behind a sent message's text argument: room for what the
// receiver may write, the text zero-padded, the reply read back within it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "window_inspector/message_text_buffer.h"

namespace corvala {
namespace {

struct RoomCase {
  const char* what;
  size_t textSize;
  uint64_t wParam;
  size_t size;
  uint64_t sentWParam;
};

TEST(MessageTextBuffer, HoldsWhatTheReceiverMayWrite) {
  const RoomCase cases[] = {
      {"a short text, a small wParam: the floor", 1, 256, kMessageTextFloor, 256},
      {"wParam 0", 1, 0, kMessageTextFloor, 0},
      {"wParam above the floor", 1, 200000, 200000, 200000},
      {"wParam at the cap", 1, kMessageTextCap, kMessageTextCap, kMessageTextCap},
      {"wParam past the cap is sent as the room", 1, kMessageTextCap + 1, kMessageTextCap,
       kMessageTextCap},
      {"wParam -1", 1, std::numeric_limits<uint64_t>::max(), kMessageTextCap, kMessageTextCap},
      {"a text longer than the cap keeps its zero", kMessageTextCap + 10, 5, kMessageTextCap + 11,
       5},
      {"and a wParam past it is sent as the room", kMessageTextCap + 10, 1ULL << 40,
       kMessageTextCap + 11, kMessageTextCap + 11},
  };
  for (const RoomCase& c : cases) {
    const Text text(c.textSize, 'x');
    MessageTextBuffer buffer(text, c.wParam);
    EXPECT_EQ(buffer.size(), c.size) << c.what;
    EXPECT_EQ(buffer.wParam(), c.sentWParam) << c.what;
    EXPECT_EQ(std::memcmp(buffer.data(), text.data(), text.size()), 0) << c.what;
    const char* rest = buffer.data() + text.size();
    const char* end = buffer.data() + buffer.size();
    EXPECT_TRUE(std::all_of(rest, end, [](char b) { return b == 0; }))
        << c.what << ": zero after the text";
  }
}

TEST(MessageTextBuffer, ReadsTheReplyBackWithinItself) {
  MessageTextBuffer untouched("x", 256);
  EXPECT_EQ(untouched.Contents(), "x");
  MessageTextBuffer empty("", 0);
  EXPECT_EQ(empty.Contents(), "");
  // A receiver that wrote a shorter text over the typed one.
  MessageTextBuffer written("typed text", 256);
  std::memcpy(written.data(), "ab\0", 3);
  EXPECT_EQ(written.Contents(), "ab");
  // One that filled every byte and left no zero: the reply ends with it.
  MessageTextBuffer full("x", 256);
  std::memset(full.data(), 'q', full.size());
  EXPECT_EQ(full.Contents(), Text(full.size(), 'q'));
}

TEST(ShortenGbk, CutsBetweenCharacters) {
  const struct {
    Text text;
    size_t limit;
    Text expected;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"中文", 4, "中文"},
      {"中文", 3, "中"},
      {"a中", 2, "a"},
      {"中", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortenGbk(c.text, c.limit), c.expected) << c.text << " " << c.limit;
  }
}

}  // namespace
}  // namespace corvala
