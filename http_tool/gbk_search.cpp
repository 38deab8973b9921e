/*
 * GBK text helpers that step one character at a time with GbkCharLength, so every match, cut and
 * fold lands on a character start; forward search and marker tests come from framework/text_split.
 */
#include "http_tool/gbk_search.h"

#include "framework/text_split.h"

namespace corvala {

namespace {

const Text kFullWidthSpace = "\xA1\xA1";

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

bool IsSpaceAt(const Text& text, std::size_t at) {
  // The full-width space counts only where a double-byte character starts, never across the trail
  // byte of one and the lead byte of the next.
  return text[at] == ' ' || (GbkCharLength(text, at) == 2 && text.compare(at, 2, kFullWidthSpace) == 0);
}

}  // namespace

std::size_t GbkCharLength(const Text& text, std::size_t at) { return CharacterLength(text, at); }

std::optional<std::size_t> FindText(const Text& text, const Text& marker, std::size_t from, bool ignoreCase) {
  return FindMarker(text, marker, from, ignoreCase);
}

std::optional<std::size_t> FindLastTextBefore(const Text& text, const Text& marker, std::size_t before) {
  std::optional<std::size_t> found;
  // Scans forward from 0 and keeps the last match, so the marker may run past `before`: "abab"
  // with "ab" and before 3 gives 2.
  for (std::size_t at = 0; at < text.size() && at < before; at += GbkCharLength(text, at)) {
    if (MarkerAt(text, at, marker)) found = at;
  }
  return found;
}

TextList SplitText(const Text& text, const Text& separator) {
  TextList items;
  if (text.empty()) return items;
  // An empty separator is caught here because FindText would find it at `start` each time, and the
  // loop would never advance.
  if (separator.empty()) return {text};
  std::size_t start = 0;
  while (start < text.size()) {
    const auto at = FindText(text, separator, start);
    if (!at) {
      items.push_back(text.substr(start));
      break;
    }
    items.push_back(text.substr(start, *at - start));
    // "a,,b," split on "," gives "a", "" and "b": after the last comma, start equals the size and
    // the loop ends.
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
    // Trail bytes are never folded, even when they fall in the A to Z range.
    if (GbkCharLength(lowered, at) == 1) lowered[at] = static_cast<char>(FoldAscii(static_cast<unsigned char>(lowered[at])));
  }
  return lowered;
}

bool StartsWithText(const Text& text, const Text& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool EndsWithText(const Text& text, const Text& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace corvala
