#include "http_tool/gbk_search.h"

namespace corvala {

namespace {

constexpr unsigned char kLeadByteMin = 0x80;
const Text kFullWidthSpace = "\xA1\xA1";

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

bool MatchesAt(const Text& text, std::size_t at, const Text& marker, bool ignoreCase) {
  if (at + marker.size() > text.size()) return false;
  for (std::size_t j = 0; j < marker.size(); ++j) {
    unsigned char t = static_cast<unsigned char>(text[at + j]);
    unsigned char m = static_cast<unsigned char>(marker[j]);
    if (ignoreCase) {
      t = FoldAscii(t);
      m = FoldAscii(m);
    }
    if (t != m) return false;
  }
  return true;
}

bool IsSpaceAt(const Text& text, std::size_t at) {
  return text[at] == ' ' || (GbkCharLength(text, at) == 2 && text.compare(at, 2, kFullWidthSpace) == 0);
}

}  // namespace

std::size_t GbkCharLength(const Text& text, std::size_t at) {
  const bool doubleByte = static_cast<unsigned char>(text[at]) >= kLeadByteMin && at + 1 < text.size();
  return doubleByte ? 2 : 1;
}

std::optional<std::size_t> FindText(const Text& text, const Text& marker, std::size_t from, bool ignoreCase) {
  for (std::size_t at = 0; at < text.size(); at += GbkCharLength(text, at)) {
    if (at >= from && MatchesAt(text, at, marker, ignoreCase)) return at;
  }
  return std::nullopt;
}

std::optional<std::size_t> FindLastTextBefore(const Text& text, const Text& marker, std::size_t before) {
  std::optional<std::size_t> found;
  for (std::size_t at = 0; at < text.size() && at < before; at += GbkCharLength(text, at)) {
    if (MatchesAt(text, at, marker, false)) found = at;
  }
  return found;
}

TextList SplitText(const Text& text, const Text& separator) {
  TextList items;
  if (text.empty()) return items;
  if (separator.empty()) return {text};
  std::size_t start = 0;
  while (start < text.size()) {
    const auto at = FindText(text, separator, start);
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
  for (std::size_t at = 0; at < text.size(); at += GbkCharLength(text, at)) {
    if (IsSpaceAt(text, at)) continue;
    if (first == text.size()) first = at;
    end = at + GbkCharLength(text, at);
  }
  if (first == text.size()) return {};
  return text.substr(first, end - first);
}

Text RemoveSpaces(const Text& text) {
  Text kept;
  kept.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); at += GbkCharLength(text, at)) {
    if (!IsSpaceAt(text, at)) kept.append(text, at, GbkCharLength(text, at));
  }
  return kept;
}

Text LowerAscii(const Text& text) {
  Text lowered = text;
  for (std::size_t at = 0; at < lowered.size(); at += GbkCharLength(lowered, at)) {
    if (GbkCharLength(lowered, at) == 1) lowered[at] = static_cast<char>(FoldAscii(static_cast<unsigned char>(lowered[at])));
  }
  return lowered;
}

bool StartsWithText(const Text& text, const Text& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool EndsWithText(const Text& text, const Text& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace corvala
