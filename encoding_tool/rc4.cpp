/*
 * Runs the RC4 key schedule and keystream over byte vectors, with text wrappers that carry cipher
 * bytes as hexadecimal so zero bytes survive.
 */
#include "encoding_tool/rc4.h"

#include <array>
#include <cstdint>
#include <numeric>
#include <utility>

#include "encoding_tool/hex_text.h"

namespace corvala {

Bytes Rc4(const Bytes& data, const Text& key) {
  if (data.empty()) return {};
  std::array<uint8_t, 256> s{};
  std::iota(s.begin(), s.end(), 0);
  if (!key.empty()) {
    unsigned j = 0;
    for (unsigned i = 0; i < 256; ++i) {
      // The key repeats cyclically: with a 7-byte key, step i uses key byte i % 7.
      j = (j + s[i] + static_cast<uint8_t>(key[i % key.size()])) & 0xFF;
      std::swap(s[i], s[j]);
    }
  }
  Bytes out;
  out.reserve(data.size());
  unsigned i = 0, j = 0;
  for (uint8_t b : data) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    out.push_back(static_cast<uint8_t>(b ^ s[(s[i] + s[j]) & 0xFF]));
  }
  return out;
}

Text Rc4EncipherText(const Text& text, const Text& key) { return BytesToHexText(Rc4(TextToBytes(text), key)); }

Text Rc4DecipherText(const Text& text, const Text& key) {
  const auto cipher = HexTextToBytes(text);
  // Falling back to the raw GBK bytes lets input that is not hexadecimal still be deciphered
  // rather than rejected.
  return BytesToText(Rc4(cipher ? *cipher : TextToBytes(text), key));
}

}  // namespace corvala
