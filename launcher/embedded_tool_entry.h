#pragma once
// The texts the launcher keeps for its embedded tools, and the hello that
// brings each: pure text handling, no windows.
//
// A hello reads "功能初始化｜" + window handle in decimal + "-" + caption; the
// launcher keeps what follows the bar ("902-Dravesh") as the tool's entry.
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/codepage.h"

namespace corvala {

// One entry per accepted hello, in the order of arrival; a caption may occur
// once for every running copy of a tool.
using EmbeddedToolList = std::vector<Text>;

// The head a hello starts with, before its full-width bar.
inline constexpr char kToolHelloHead[] = "功能初始化";

// The entry a hello carries (the text after its last "｜"), or none when the
// text is no hello (no bar, another head).
std::optional<Text> HelloEntry(const Text& hello);

struct ToolEntry {
  intptr_t window = 0;  // 0 when the digits are missing or no number
  Text caption;         // after the entry's last "-"
};
ToolEntry ParseToolEntry(const Text& entry);

// Adds the entry of an embedded window to the list: it takes the place of
// an entry for the same window (one whose tool took its window out of the
// panel and said hello again), so that every window is listed once;
// otherwise it is appended.
void RememberToolEntry(EmbeddedToolList& list, const Text& entry);

// The value of a text of decimal digits, optionally signed; 0 for an empty
// text, any other character or a value beyond a handle's range.
intptr_t WindowHandleValue(const Text& digits);

}  // namespace corvala
