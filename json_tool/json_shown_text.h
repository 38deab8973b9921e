#pragma once
// Node texts as the window shows them in its boxes and tree items. A Wine
// edit box that wraps a line takes time with the square of the line's
// length (a second for 10,000 characters), and a tree view measures an
// item's whole caption on every paint; a megabyte of one value would hold
// the window for minutes. So a long text is shown by its beginning: in a box
// with a note of its full length, in a caption with an ellipsis. The
// document keeps every value whole; only what is shown is shortened, and
// only as much of a value is decoded as is shown.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/codepage.h"
#include "json_tool/json_node.h"

namespace corvala {

// What the result and expression boxes show of a text at most; a longer
// text shows its beginning and the note.
constexpr size_t kMostBoxTextBytes = 4096;
// What a tree item's caption holds at most, ellipsis included.
constexpr size_t kMostCaptionBytes = 1024;

// The length of text's longest beginning of at most `most` bytes that ends
// between two GBK characters.
size_t GbkBeginningLength(std::string_view text, size_t most);

// The text itself when it has at most `most` bytes; otherwise its
// beginning followed by the note of its full length.
Text BoxText(std::string_view text, size_t most = kMostBoxTextBytes);

// The value of node i as GetValue with decoding gives it (the unescaped
// string, the lower-cased boolean, the stored text of the other types;
// containers give their member count), bounded like BoxText.
Text BoxNodeValue(const JsonNodeArray& nodes, int32_t i, size_t most = kMostBoxTextBytes);

// Appends to caption the value text of node i, unescaped for a string, so
// that the caption has at most kMostCaptionBytes; a cut value ends in "…".
void AppendCaptionValue(const JsonNodeArray& nodes, int32_t i, Text& caption);
// Cuts a caption (a long member name, say) to kMostCaptionBytes with "…".
void BoundCaption(Text& caption);

}  // namespace corvala
