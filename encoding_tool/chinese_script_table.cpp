/*
 * Maps GBK text between Chinese scripts character by character, using two lists embedded as UTF-8
 * lines. ListFor parses both lists into code-point maps on first use through ParseList.
 * MapChineseScriptByTable widens the GBK text, swaps each unit found in the chosen map and narrows
 * the result back to GBK.
 */
#include "encoding_tool/chinese_script_table.h"

#include <cstdint>
#include <string>
#include <unordered_map>

extern const unsigned char corvala_st_characters[];
extern const unsigned long long corvala_st_characters_size;
extern const unsigned char corvala_ts_characters[];
extern const unsigned long long corvala_ts_characters_size;

namespace corvala {

namespace {

using CharacterMap = std::unordered_map<char32_t, char32_t>;

// One UTF-8 code point from `at`, which moves past it; 0 for a broken one.
char32_t NextCodePoint(const unsigned char* data, size_t size, size_t& at) {
  const unsigned char lead = data[at++];
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0) return 0;
  // The lead keeps 6 - more payload bits. For E4 B8 AD the lead gives 4, then 4 << 6 | 0x38 =
  // 0x138, then 0x138 << 6 | 0x2D = 0x4E2D.
  char32_t cp = lead & (0x3F >> more);
  for (; more > 0; --more) {
    if (at >= size || (data[at] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (data[at++] & 0x3F);
  }
  return cp;
}

// Lines "character TAB counterpart [blank other counterparts]".
CharacterMap ParseList(const unsigned char* data, size_t size) {
  CharacterMap map;
  size_t at = 0;
  while (at < size) {
    const char32_t from = NextCodePoint(data, size, at);
    char32_t to = 0;
    if (at < size && data[at] == '\t') {
      ++at;
      if (at < size && data[at] != '\n') to = NextCodePoint(data, size, at);
    }
    // Pairs with no counterpart, or mapping to themselves, are dropped. For a repeated source
    // character, emplace keeps the first line's counterpart.
    if (from && to && from != to) map.emplace(from, to);
    while (at < size && data[at] != '\n') ++at;
    ++at;
  }
  return map;
}

// Both lists are parsed together on the first call and reused afterwards.
const CharacterMap& ListFor(bool toTraditional) {
  static const CharacterMap toTrad = ParseList(corvala_st_characters, corvala_st_characters_size);
  static const CharacterMap toSimp = ParseList(corvala_ts_characters, corvala_ts_characters_size);
  return toTraditional ? toTrad : toSimp;
}

}  // namespace

Text MapChineseScriptByTable(const Text& text, bool toTraditional) {
  if (text.empty()) return {};
  const CharacterMap& map = ListFor(toTraditional);
  std::wstring wide = ToWide(text, kCodePageGbk);
  for (wchar_t& unit : wide) {
    // GBK holds no character beyond the BMP, so units are characters here.
    const auto found = map.find(static_cast<char32_t>(static_cast<uint16_t>(unit)));
    if (found == map.end() || found->second > 0xFFFF) continue;
    const wchar_t mapped = static_cast<wchar_t>(found->second);
    bool replaced = false;
    // A counterpart GBK cannot encode would come back as '?', so in that case the unit stays as it
    // was.
    FromWideReplacing(std::wstring(1, mapped), kCodePageGbk, '?', &replaced);
    if (!replaced) unit = mapped;
  }
  return FromWide(wide, kCodePageGbk);
}

}  // namespace corvala
