#include "framework/gbk_text.h"

#include <cstddef>
#include <cstdint>

namespace corvala {

namespace {

constexpr unsigned char kLeadByteMin = 0x80;

// Callers cannot write a double quote inside some marker literals, so they
// write this word instead.
const Text kQuoteWord = "#引号";

const Text kFullWidthSpace = "\xA1\xA1";

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

std::size_t NextCharacter(const Text& text, std::size_t at) { return at + CharacterLength(text, at); }

// The 0-based offset of the first marker at a character start at or after
// the 1-based position `from`.
std::optional<std::size_t> FindFirst(const Text& text, const Text& marker, std::int64_t from, bool ignoreCase) {
  return FindMarker(text, marker, from > 1 ? static_cast<std::size_t>(from - 1) : 0, ignoreCase);
}

// The 0-based offset of the last marker that ends before the 1-based
// position `before`. An empty marker counts as found at the first position.
std::optional<std::size_t> FindLast(const Text& text, const Text& marker, std::int64_t before, bool ignoreCase) {
  if (text.empty()) return std::nullopt;
  if (marker.empty()) return before >= 1 ? std::optional<std::size_t>(0) : std::nullopt;
  std::optional<std::size_t> found;
  const auto length = static_cast<std::int64_t>(marker.size());
  for (std::size_t at = 0; at < text.size(); at = NextCharacter(text, at)) {
    if (static_cast<std::int64_t>(at) + 1 + length > before) break;
    if (MarkerAt(text, at, marker, ignoreCase)) found = at;
  }
  return found;
}

bool IsSpaceAt(const Text& text, std::size_t at) {
  return text[at] == ' ' || (CharacterLength(text, at) == 2 && text.compare(at, 2, kFullWidthSpace) == 0);
}

Text ReplaceQuoteWord(Text marker) {
  for (auto at = marker.find(kQuoteWord); at != Text::npos; at = marker.find(kQuoteWord, at + 1)) {
    marker.replace(at, kQuoteWord.size(), "\"");
  }
  return marker;
}

}  // namespace

std::size_t CharacterLength(const Text& text, std::size_t at) {
  const bool doubleByte = static_cast<unsigned char>(text[at]) >= kLeadByteMin && at + 1 < text.size();
  return doubleByte ? 2 : 1;
}

// `at` is where a character begins, so the text's characters from there on
// tell which bytes belong to a double-byte character; those are compared
// exactly even when case is ignored.
bool MarkerAt(const Text& text, std::size_t at, const Text& marker, bool ignoreCase) {
  if (at + marker.size() > text.size()) return false;
  bool trailByte = false;
  for (std::size_t j = 0; j < marker.size(); ++j) {
    unsigned char t = static_cast<unsigned char>(text[at + j]);
    unsigned char m = static_cast<unsigned char>(marker[j]);
    if (trailByte || t >= kLeadByteMin) {
      if (t != m) return false;
      trailByte = !trailByte;
      continue;
    }
    if (ignoreCase) {
      t = FoldAscii(t);
      m = FoldAscii(m);
    }
    if (t != m) return false;
  }
  return true;
}

std::optional<std::size_t> FindMarker(const Text& text, const Text& marker, std::size_t from, bool ignoreCase) {
  for (std::size_t at = 0; at < text.size(); at = NextCharacter(text, at)) {
    if (at >= from && MarkerAt(text, at, marker, ignoreCase)) return at;
  }
  return std::nullopt;
}

Text TextBetween(const Text& text, const Text& start, const Text& end, std::optional<int> from,
                 std::optional<bool> ignoreCase) {
  const Text startMarker = ReplaceQuoteWord(start);
  const Text endMarker = ReplaceQuoteWord(end);
  const bool fold = ignoreCase.value_or(false);
  const auto p = FindFirst(text, startMarker, from.value_or(1), fold);
  if (!p) return {};
  const std::size_t c = *p + startMarker.size();
  const auto q = FindFirst(text, endMarker, static_cast<std::int64_t>(c) + 1, fold);
  if (!q || *q <= c) return {};
  return text.substr(c, *q - c);
}

Text TextBefore(const Text& text, const Text& marker, std::optional<int> from, std::optional<bool> ignoreCase) {
  const int start = (from && *from > 0) ? *from : 1;
  const auto p = FindFirst(text, marker, start, ignoreCase.value_or(false));
  if (!p) return {};
  return text.substr(0, *p);
}

Text TextAfter(const Text& text, const Text& marker, std::optional<int> from, std::optional<bool> ignoreCase) {
  const std::int64_t before = from ? *from : static_cast<std::int64_t>(text.size()) + 1;
  const auto p = FindLast(text, marker, before, ignoreCase.value_or(false));
  if (!p) return {};
  return text.substr(*p + marker.size());
}

std::optional<std::size_t> FindLastTextBefore(const Text& text, const Text& marker, std::size_t before) {
  std::optional<std::size_t> found;
  for (std::size_t at = 0; at < text.size() && at < before; at += CharacterLength(text, at)) {
    if (MarkerAt(text, at, marker)) found = at;
  }
  return found;
}

TextList SplitText(const Text& text, const Text& separator) {
  TextList items;
  if (text.empty()) return items;
  if (separator.empty()) return {text};
  std::size_t start = 0;
  while (start < text.size()) {
    const auto at = FindMarker(text, separator, start);
    if (!at) {
      items.push_back(text.substr(start));
      break;
    }
    items.push_back(text.substr(start, *at - start));
    start = *at + separator.size();
  }
  return items;
}

Text TrimSpaces(const Text& text) {
  // Walk characters from the front: the last non-space character's end is
  // only known after stepping over every double-byte character before it.
  std::size_t first = text.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) {
    if (IsSpaceAt(text, at)) continue;
    if (first == text.size()) first = at;
    end = at + CharacterLength(text, at);
  }
  if (first == text.size()) return {};
  return text.substr(first, end - first);
}

Text RemoveSpaces(const Text& text) {
  Text kept;
  kept.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) {
    if (!IsSpaceAt(text, at)) kept.append(text, at, CharacterLength(text, at));
  }
  return kept;
}

Text LowerAscii(const Text& text) {
  Text lowered = text;
  for (std::size_t at = 0; at < lowered.size(); at += CharacterLength(lowered, at)) {
    if (CharacterLength(lowered, at) == 1) lowered[at] = static_cast<char>(FoldAscii(static_cast<unsigned char>(lowered[at])));
  }
  return lowered;
}

bool StartsWithText(const Text& text, const Text& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool EndsWithText(const Text& text, const Text& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace corvala
