#pragma once
// Byte classes of GBK text. Every JSON text of the tool is GBK; the parser
// and the text routines look at bytes, and these tell where a double-byte
// character sits so that its trail byte (which may be 0x5C, a backslash, or
// 0x5B/0x5D/0x7B/0x7D, a bracket) is never taken for JSON syntax.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvala {

constexpr bool IsGbkLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
constexpr bool IsGbkTrail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Length of the character starting at text[i]: 2 for a lead byte followed by
// a trail byte, else 1. A lead byte followed by no trail stands alone, so a
// broken character never swallows the quote or line break after it.
inline size_t GbkCharLength(std::string_view text, size_t i) {
  if (IsGbkLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size() &&
      IsGbkTrail(static_cast<uint8_t>(text[i + 1])))
    return 2;
  return 1;
}

// ASCII letters lower-cased; double-byte characters pass untouched (their
// trail bytes include the range of the capital letters).
inline void LowerAsciiGbk(std::string& text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = GbkCharLength(text, i);
    if (n == 1 && text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + 32);
    i += n;
  }
}

inline std::string LowerAsciiGbkCopy(std::string_view text) {
  std::string s(text);
  LowerAsciiGbk(s);
  return s;
}

}  // namespace corvala
