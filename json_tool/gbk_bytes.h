#pragma once
// Byte classes of GBK text. Every JSON text of the tool is GBK; the parser
// and the text routines look at bytes, and these tell where a double-byte
// character sits so that its trail byte (which may be 0x5C, a backslash, or
// 0x5B/0x5D/0x7B/0x7D, a bracket) is never taken for JSON syntax.
#include <string>
#include <string_view>

#include "framework/gbk_bytes.h"

namespace corvala {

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
