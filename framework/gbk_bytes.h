#pragma once
// Byte classes of GBK text, for code that walks GBK bytes itself: where a
// double-byte character sits, so that its trail byte (which may be 0x5C, a
// backslash, or an ASCII letter or bracket) is never taken for one of its own.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvala {

constexpr bool IsGbkLead(std::uint8_t b) { return b >= 0x81 && b <= 0xFE; }
constexpr bool IsGbkTrail(std::uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Length of the character starting at text[i]: 2 for a lead byte followed by
// a trail byte, else 1. A lead byte followed by no trail stands alone, so a
// broken character never swallows the quote or line break after it.
inline std::size_t GbkCharLength(std::string_view text, std::size_t i) {
  if (IsGbkLead(static_cast<std::uint8_t>(text[i])) && i + 1 < text.size() &&
      IsGbkTrail(static_cast<std::uint8_t>(text[i + 1])))
    return 2;
  return 1;
}

}  // namespace corvala
