// The digests computed here and the forms of the system's digests; the
// CryptoAPI calls themselves are in crypto_hash.cpp.
#include "encoding_tool/digests.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "encoding_tool/code_page_text.h"

namespace corvala {

namespace {

Text Lower(Text text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

Text Md5Hex(const Bytes& data, bool keepCase, bool shortForm) {
  Text hex = CryptoHashHex(data, kHashMd5, 16);
  if (!keepCase) hex = Lower(hex);
  // The short form is digits 9 to 24 of the 32. The size check turns a failed hash's empty text
  // into an empty result.
  if (shortForm) return hex.size() >= 24 ? hex.substr(8, 16) : Text();
  return hex;
}

Text Md4Hex(const Bytes& data) { return Lower(CryptoHashHex(data, kHashMd4, 16)); }
Text Md2Hex(const Bytes& data) { return Lower(CryptoHashHex(data, kHashMd2, 16)); }
Text Sha1Hex(const Bytes& data) { return Lower(CryptoHashHex(data, kHashSha1, 20)); }

Text Crc32Hex(const Bytes& data) {
  if (data.empty()) return {};
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Each entry is the byte shifted through eight shift-and-xor steps of the reflected
    // polynomial, so the main loop consumes a whole byte per lookup.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : data) c = (c >> 8) ^ table[(c ^ b) & 0xFF];
  // The value starts at all ones and is inverted at the end, as zlib's CRC-32 does.
  c = ~c;
  static const char kDigits[] = "0123456789ABCDEF";
  Text hex;
  for (int shift = 28; shift >= 0; shift -= 4) {
    const char digit = kDigits[(c >> shift) & 15];
    // Leading zero digits are skipped but never the last digit, so 0x0000ABCD gives ABCD and a
    // zero CRC gives 0.
    if (hex.empty() && digit == '0' && shift > 0) continue;
    hex += digit;
  }
  return hex;
}

Text Md5OfText(const Text& text, bool utf8, bool keepCase, bool shortForm) {
  return Md5Hex(TextToBytes(utf8 ? GbkToUtf8Text(text) : text), keepCase, shortForm);
}

}  // namespace corvala
