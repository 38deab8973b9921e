/*
 * Converts reply bodies between bytes and text: Base64 encoding, Base64 decoding with
 * trailing-zero removal, and UTF-8 bytes to GBK text. Decoding first strips white space, then
 * reads the text in groups of four characters. Each group yields three bytes, and only the stop in
 * the last group decides how many bytes are cut from the end.
 */
#include "framework/web/reply_decoders.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "framework/gbk_text.h"

namespace corvala {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Alphabet index of a byte, -1 outside the alphabet. A zero byte (also the one
// read beyond the end of the text) counts as the first character.
int AlphabetIndex(uint8_t b) {
  if (b == 0) return 0;
  if (b >= 'A' && b <= 'Z') return b - 'A';
  if (b >= 'a' && b <= 'z') return b - 'a' + 26;
  if (b >= '0' && b <= '9') return b - '0' + 52;
  if (b == '+') return 62;
  if (b == '/') return 63;
  return -1;
}

// Wrapped Base64 (mail, PEM, pasted replies) holds line breaks, tabs and
// spaces between its groups; all of them go before the text is grouped.
Text WithoutWhiteSpace(const Text& text) {
  Text kept;
  kept.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) {
    const std::size_t n = CharacterLength(text, at);
    if (n == 2) {
      // A double-byte character is kept or dropped whole, so its trail byte is never tested as
      // ASCII white space; only the full-width space pair is dropped.
      if (text.compare(at, 2, "\xA1\xA1") != 0) kept.append(text, at, 2);
      continue;
    }
    const char c = text[at];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept += c;
  }
  return kept;
}

}  // namespace

Text Base64Encode(const Bytes& bytes) {
  Text text;
  // Four characters per started group of three bytes: 4 bytes make 2 groups, which is 8
  // characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    // Bytes missing from a short last group count as zero.
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (n > 1 ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (n > 2 ? uint32_t{bytes[i + 2]} : 0);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    // One leftover byte gives two pads and two leftover bytes give one.
    text += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += n > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

Bytes Base64Decode(const Text& input, bool stripZeros) {
  const Text text = WithoutWhiteSpace(input);
  // A partial group counts as a whole one: 6 characters make 2 groups, and the slots past the end
  // read as zero bytes.
  const std::size_t groups = text.size() / 4 + (text.size() % 4 != 0 ? 1 : 0);
  Bytes result;
  result.reserve(groups * 3);
  std::array<int, 4> slots{0, 0, 0, 0};
  // 5 means the group ran through all four slots without a stop.
  int stoppedAt = 5;
  for (std::size_t g = 0; g < groups; ++g) {
    stoppedAt = 5;
    for (int s = 0; s < 4; ++s) {
      const std::size_t at = g * 4 + static_cast<std::size_t>(s);
      const uint8_t b = at < text.size() ? static_cast<uint8_t>(text[at]) : 0;
      const int index = AlphabetIndex(b);
      if (index < 0) {
        slots[s] = b;
        stoppedAt = s + 1;
        break;
      }
      slots[s] = index;
    }
    result.push_back(static_cast<uint8_t>((slots[0] * 4) | (slots[1] / 16)));
    result.push_back(static_cast<uint8_t>((slots[1] * 16) | (slots[2] / 4)));
    result.push_back(static_cast<uint8_t>((slots[2] * 64) | slots[3]));
  }
  if (groups > 0) {
    // "QQ==" stops at slot 2, so stoppedAt is 3 and two of the three bytes are dropped, leaving
    // "A". A stop at slot 0 or 1 drops all three, and no stop drops none.
    const int drop = stoppedAt >= 2 ? 5 - stoppedAt : 3;
    result.resize(result.size() - static_cast<std::size_t>(drop));
  }
  return stripZeros ? StripTrailingZeros(std::move(result)) : result;
}

Bytes StripTrailingZeros(Bytes bytes) {
  while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
  return bytes;
}

Text Utf8ToGbk(const Bytes& bytes) {
  if (bytes.empty()) return {};
  return BytesToText(TextToBytes(FromWide(ToWide(Text(bytes.begin(), bytes.end()), kCodePageUtf8), kCodePageGbk)));
}

}  // namespace corvala
