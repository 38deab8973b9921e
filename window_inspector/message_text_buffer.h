#pragma once
// The memory a sent message's text argument points to. The receiver may
// write into it (WM_GETTEXT writes up to wParam bytes, EM_GETLINE as many
// as the buffer's first word says, a structure message its structure's
// size), so it is never just the typed text: it holds at least wParam
// bytes, never fewer than kMessageTextFloor nor than the text and its
// zero, and at most kMessageTextCap unless the text itself is longer; the
// bytes after the text are zero.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/codepage.h"

namespace corvala {

// Beyond a word-counted line (65535 bytes) and every structure the system
// carries between programs.
constexpr size_t kMessageTextFloor = 64 * 1024 + 16;
constexpr size_t kMessageTextCap = 1024 * 1024;

class MessageTextBuffer {
 public:
  MessageTextBuffer(const Text& text, uint64_t wParam);

  // The address to send; the receiver may write `size()` bytes there.
  char* data() { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  // The wParam to send with it: as given, or the buffer's size when it
  // asked for more room than the buffer has, so a receiver that takes
  // wParam as the room it may fill stays inside.
  uint64_t wParam() const { return wParam_; }
  // What the buffer holds now: up to its first zero byte, or the whole
  // buffer when the receiver left none.
  Text Contents() const;

 private:
  std::vector<char> bytes_;
  uint64_t wParam_;
};

// A reply text shortened to at most `limit` bytes without cutting a GBK
// character in two.
Text ShortenGbk(const Text& text, size_t limit);

}  // namespace corvala
