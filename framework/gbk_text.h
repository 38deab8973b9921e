#pragma once
// The GBK text library: finding, cutting, splitting, trimming and case
// folding of GBK byte texts. The suite takes protocol texts, replies, header
// lines and list entries apart with these. Positions count bytes from 1. A search steps
// over double-byte characters (a byte of 0x80 or more and the byte after it),
// so a marker matches only where a character begins. An empty marker is
// found at the first character of a non-empty text and nowhere in an empty
// one. When the marker is not found the result is empty.
//
// `from` and `ignoreCase` are left out by every caller of the suite; a search
// then covers the whole text and compares bytes exactly. Ignoring case folds
// ASCII letters only, never the bytes of a double-byte character.
#include <cstddef>
#include <optional>
#include <vector>

#include "framework/codepage.h"

namespace corvala {

// The searching step under every routine below, for other code that cuts
// GBK texts with 0-based byte offsets.
// Byte length of the character that begins at the 0-based offset `at`: 2 for
// a byte of 0x80 or more with a byte after it, else 1.
std::size_t CharacterLength(const Text& text, std::size_t at);
// True when `marker` stands at the 0-based offset `at`, a character start.
// Ignoring case folds ASCII letters only, never the bytes of a double-byte
// character.
bool MarkerAt(const Text& text, std::size_t at, const Text& marker, bool ignoreCase = false);
// The 0-based offset of the first `marker` at a character start at or after
// the 0-based offset `from`.
std::optional<std::size_t> FindMarker(const Text& text, const Text& marker, std::size_t from = 0,
                                      bool ignoreCase = false);

// The text between the first `start` at or after `from` (left out: 1) and the
// first `end` after it. "#引号" in either marker stands for a double quote.
Text TextBetween(const Text& text, const Text& start, const Text& end, std::optional<int> from = std::nullopt,
                 std::optional<bool> ignoreCase = std::nullopt);

// The whole text before the first `marker` at or after `from` (left out, or
// not greater than 0: 1).
Text TextBefore(const Text& text, const Text& marker, std::optional<int> from = std::nullopt,
                std::optional<bool> ignoreCase = std::nullopt);

// The text after the last `marker` that lies wholly before `from` (left out:
// anywhere in the text).
Text TextAfter(const Text& text, const Text& marker, std::optional<int> from = std::nullopt,
               std::optional<bool> ignoreCase = std::nullopt);

// 0-based offset of the last `marker` beginning at a character start before
// the 0-based offset `before`.
std::optional<std::size_t> FindLastTextBefore(const Text& text, const Text& marker, std::size_t before);

using TextList = std::vector<Text>;

// One item per separator-delimited piece, empty pieces between separators
// included; a trailing separator adds no empty item and an empty text gives
// no items. An empty separator leaves the text as one item.
TextList SplitText(const Text& text, const Text& separator);

// Spaces are the ASCII space and the full-width space (A1 A1); tabs and line
// breaks are not.
Text TrimSpaces(const Text& text);
Text RemoveSpaces(const Text& text);

// ASCII letters lower-cased; the bytes of double-byte characters stay.
Text LowerAscii(const Text& text);

bool StartsWithText(const Text& text, const Text& prefix);
bool EndsWithText(const Text& text, const Text& suffix);

}  // namespace corvala
