#pragma once
// What the reader of empty matches (regex_tool/empty_match.h) is held
// against in the native build: the standard library's ECMAScript regular
// expressions, over a few sample texts, and small patterns made from the
// pieces of the object's syntax. Native only: it needs <regex> and a
// machine where a regular expression runs without the system's object.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace corvala::reference {

// Nothing when std::wregex refuses the pattern; else whether its preferred
// match at some position of some sample text is empty: such a pattern
// meets an empty match in a global run.
std::optional<bool> FindsEmptyMatch(const std::wstring& pattern);

// A pattern of a few pieces (escapes, classes, groups, look-aheads,
// alternatives, quantifiers), nested at most two groups deep.
std::wstring GeneratedPattern(std::mt19937& random);

// A pattern of the same pieces, one chosen by each byte: the fuzzer's
// input. At most `kMostPieces` pieces.
std::wstring PatternFromBytes(const uint8_t* data, size_t size);
constexpr size_t kMostPieces = 24;

}  // namespace corvala::reference
