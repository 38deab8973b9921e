#pragma once
// Search-and-replace over GBK text, as every text rewrite of the script tool
// does it: up to five pairs applied one after another.
#include <optional>
#include <utility>
#include <vector>

#include "framework/codepage.h"

namespace corvala {

using ReplacePair = std::pair<Text, Text>;  // search, replacement

// Applies the pairs in turn, each to the result of the one before, so a
// later pair also sees what an earlier replacement brought in. Each replaces
// the occurrences from byte position `start` (1-based; left out or 0: 1)
// onward, at most `count` of them when given. Letters are compared exactly
// only when `caseSensitive`; otherwise ASCII letters fold (never the bytes of
// a double-byte character). A pair with an empty search text changes nothing.
Text ReplacePairs(const Text& text, std::optional<int> count, std::optional<int> start, bool caseSensitive,
                  const std::vector<ReplacePair>& pairs);

// Every caller of the script tool: all occurrences, letter case ignored.
Text ReplacePairs(const Text& text, const std::vector<ReplacePair>& pairs);

}  // namespace corvala
