#pragma once
// Byte arrays written as upper-case hexadecimal text and read back, so that
// cipher output with zero bytes survives an edit box.
#include <optional>

#include "framework/codepage.h"

namespace corvala {

// Two upper-case digits per byte, high half first, nothing between them.
Text BytesToHexText(const Bytes& bytes);
// Pairs of hexadecimal digits in either case; blanks (space, tab, CR, LF)
// may stand anywhere between pairs or digits. Nothing when the text holds
// anything else, an odd number of digits, or no digit at all.
std::optional<Bytes> HexTextToBytes(const Text& text);

}  // namespace corvala
