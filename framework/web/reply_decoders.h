#pragma once
// Reply body conversions without COM: Base64 both ways, trailing zero
// removal and UTF-8 bytes to GBK text. No state; the arguments are values.
// None of them processes window messages: a window that calls one keeps its
// own buttons from starting a second run meanwhile.
#include "framework/codepage.h"

namespace corvala {

// Standard Base64 with "=" pads and no line breaks; empty bytes give "".
Text Base64Encode(const Bytes& bytes);

// Decodes groups of four characters after removing every white-space byte
// (space, tab, CR, LF, the full-width space). A group stops at its first
// character outside the alphabet (a pad, say): that slot keeps the byte's
// value and the later ones keep the previous group's values. Every group
// gives three bytes; the last group's stop drops up to three of them, so
// padded text decodes exactly and unpadded text gains zero bytes, which
// `stripZeros` removes.
Bytes Base64Decode(const Text& text, bool stripZeros = false);

// The bytes without their trailing zero bytes.
Bytes StripTrailingZeros(Bytes bytes);

// The bytes read as UTF-8, as GBK text up to its first zero byte.
Text Utf8ToGbk(const Bytes& bytes);

}  // namespace corvala
