#pragma once
// Byte-level searching, splitting and trimming of GBK texts for the request
// helpers. A byte of 0x80 or more starts a double-byte character together with
// the byte after it, so a marker matches only where a character begins and
// never at the second byte of one; the stepping and matching are those of
// framework/text_split.
#include <cstddef>
#include <optional>
#include <vector>

#include "framework/codepage.h"

namespace corvala {

using TextList = std::vector<Text>;

// Byte length of the character that starts at `at`.
std::size_t GbkCharLength(const Text& text, std::size_t at);

// 0-based offset of the first `marker` beginning at a character start at or
// after the 0-based offset `from`. Ignoring case folds ASCII letters only,
// never the bytes of a double-byte character.
// An empty marker is found at the first character start at or after `from`.
std::optional<std::size_t> FindText(const Text& text, const Text& marker, std::size_t from = 0,
                                    bool ignoreCase = false);

// 0-based offset of the last `marker` beginning at a character start before
// the 0-based offset `before`.
std::optional<std::size_t> FindLastTextBefore(const Text& text, const Text& marker, std::size_t before);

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
