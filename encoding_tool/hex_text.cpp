/*
 * Converts bytes to upper-case hexadecimal text and back. The reader skips blanks and pairs digits
 * through a pending high half, so it rejects stray characters, an odd digit count and input with
 * no digits.
 */
#include "encoding_tool/hex_text.h"

#include <cstdint>

namespace corvala {

namespace {

int DigitOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Text BytesToHexText(const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  Text hex;
  hex.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

std::optional<Bytes> HexTextToBytes(const Text& text) {
  Bytes bytes;
  int high = -1;
  for (char c : text) {
    if (IsBlank(c)) continue;
    const int digit = DigitOf(c);
    if (digit < 0) return std::nullopt;
    // high is -1 while no half waits, so "4 1" still pairs into 4*16+1 = 0x41 across the blank.
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0 || bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace corvala
