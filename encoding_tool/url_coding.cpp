/*
 * Percent-encodes text byte by byte, optionally over its UTF-8 form, and decodes percent escapes
 * with a digit reader that never rejects input. Decoding produces bytes first and converts from
 * UTF-8 only after the whole text is decoded.
 */
#include "encoding_tool/url_coding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "encoding_tool/code_page_text.h"

namespace corvala {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

bool IsKept(uint8_t b) {
  return b == '-' || b == '.' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// The digit's value, -2 for a byte that is no hexadecimal digit (either
// letter case) and 0 for a digit missing because the text has ended.
int DigitValue(const Text& text, std::size_t at) {
  if (at >= text.size()) return 0;
  uint8_t b = static_cast<uint8_t>(text[at]);
  // Lower-case letters are raised so one table serves both cases; 'g' becomes 'G' and is then not
  // found.
  if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 32);
  // A zero byte is checked first because strchr would otherwise find the table's terminator.
  if (b == 0) return -2;
  const char* found = std::strchr(kHexDigits, b);
  return found ? static_cast<int>(found - kHexDigits) : -2;
}

}  // namespace

Text UrlEncode(const Text& text, bool keepSet, bool utf8) {
  if (text.empty()) return {};
  const Text bytes = utf8 ? GbkToUtf8Text(text) : text;
  Text encoded;
  encoded.reserve(bytes.size() * 3);
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (keepSet && IsKept(b)) {
      encoded += c;
      continue;
    }
    encoded += '%';
    encoded += kHexDigits[b >> 4];
    encoded += kHexDigits[b & 15];
  }
  return encoded;
}

Text UrlDecode(const Text& text, bool utf8) {
  Text decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != '%') {
      decoded += text[at++];
      continue;
    }
    // A bad digit counts as -2: "%G1" gives 16*-2+1 = -31, whose low byte 0xE1 is added.
    const int value = 16 * DigitValue(text, at + 1) + DigitValue(text, at + 2);
    const auto b = static_cast<uint8_t>(value & 0xFF);
    if (b != 0) decoded += static_cast<char>(b);
    // Three bytes are always skipped: "%4" at the end reads 4*16+0 = 0x40 and the loop stops past
    // the end.
    at += 3;
  }
  return utf8 ? Utf8TextToGbk(decoded) : decoded;
}

}  // namespace corvala
