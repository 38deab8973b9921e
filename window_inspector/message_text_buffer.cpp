/*
 * Builds the writable memory behind a sent text argument, reads back what the receiver left there,
 * and trims a reply to a byte limit without splitting a GBK character.
 */
#include "window_inspector/message_text_buffer.h"

#include <algorithm>
#include <cstring>

namespace corvala {

MessageTextBuffer::MessageTextBuffer(const Text& text, uint64_t wParam) : wParam_(wParam) {
  size_t room = wParam > kMessageTextCap ? kMessageTextCap : static_cast<size_t>(wParam);
  // For example, a wParam of 2,000,000 is capped to a room of 1,048,576 here, and the wParam sent
  // is then lowered to that size.
  room = std::max({room, kMessageTextFloor, text.size() + 1});
  bytes_.assign(room, '\0');
  std::memcpy(bytes_.data(), text.data(), text.size());
  if (wParam_ > bytes_.size()) wParam_ = bytes_.size();
}

Text MessageTextBuffer::Contents() const {
  const auto end = std::find(bytes_.begin(), bytes_.end(), '\0');
  return Text(bytes_.begin(), end);
}

Text ShortenGbk(const Text& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t at = 0;
  while (at < limit) {
    // A lead byte (0x81 to 0xFE) and the byte after it are one character.
    const auto byte = static_cast<unsigned char>(text[at]);
    const size_t width = byte >= 0x81 && byte <= 0xFE && at + 1 < text.size() ? 2 : 1;
    // A two-byte character that would cross the limit is dropped whole, so limit 3 on two such
    // characters keeps 2 bytes.
    if (at + width > limit) break;
    at += width;
  }
  return text.substr(0, at);
}

}  // namespace corvala
