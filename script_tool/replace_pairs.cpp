/*
 * Byte-level search and replace over GBK text that never starts a match inside a double-byte
 * character. ReplaceOne walks the text once per pair, copying whole characters. ReplacePairs
 * chains the pairs, each applied to the previous pair's output.
 */
#include "script_tool/replace_pairs.h"

namespace corvala {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchesAt(const Text& text, size_t at, const Text& search, bool caseSensitive) {
  if (at + search.size() > text.size()) return false;
  for (size_t i = 0; i < search.size(); ++i) {
    char a = text[at + i], b = search[i];
    if (caseSensitive ? a != b : FoldAscii(a) != FoldAscii(b)) return false;
  }
  return true;
}

// Steps a whole character: a lead byte of 0x80 or more takes the next byte.
size_t CharacterLength(const Text& text, size_t at) {
  // The length check keeps a lead byte that is the last byte of the text at length 1.
  return (static_cast<unsigned char>(text[at]) >= 0x80 && at + 1 < text.size()) ? 2 : 1;
}

Text ReplaceOne(const Text& text, std::optional<int> count, std::optional<int> start, bool caseSensitive,
                const ReplacePair& pair) {
  const Text& search = pair.first;
  if (search.empty()) return text;
  // Example: a start of 3 gives from = 2, so matches are taken only at byte index 2 or later. A
  // start of 0 or a negative start means from the beginning.
  size_t from = (start && *start > 0) ? static_cast<size_t>(*start - 1) : 0;
  Text out;
  size_t at = 0;
  int replaced = 0;
  while (at < text.size()) {
    // Matches are tried only at character boundaries, because non-matching text is skipped a whole
    // character at a time. Once count is reached, the rest is copied unchanged.
    if (at >= from && (!count || replaced < *count) && MatchesAt(text, at, search, caseSensitive)) {
      out += pair.second;
      at += search.size();
      ++replaced;
      continue;
    }
    size_t length = CharacterLength(text, at);
    out.append(text, at, length);
    at += length;
  }
  return out;
}

}  // namespace

Text ReplacePairs(const Text& text, std::optional<int> count, std::optional<int> start, bool caseSensitive,
                  const std::vector<ReplacePair>& pairs) {
  Text result = text;
  // Only the first five pairs are applied, and any further pairs are ignored.
  for (size_t i = 0; i < pairs.size() && i < 5; ++i) result = ReplaceOne(result, count, start, caseSensitive, pairs[i]);
  return result;
}

Text ReplacePairs(const Text& text, const std::vector<ReplacePair>& pairs) {
  return ReplacePairs(text, std::nullopt, std::nullopt, false, pairs);
}

}  // namespace corvala
