#pragma once
// A GBK text to the byte forms of UTF-16LE and UTF-8, and UTF-16LE bytes to
// UTF-8 bytes. The results are byte arrays that may hold zero bytes. Nothing
// reports failure: an empty input, or one the system converter refuses,
// gives empty bytes.
#include "framework/codepage.h"

namespace corvala {

// The UTF-16LE bytes of the text up to its first zero byte, followed by one
// zero unit unless `noTerminator`.
Bytes GbkToUtf16Bytes(const Text& text, bool noTerminator = false);

// The UTF-8 bytes of the input's whole units (a trailing odd byte is left
// out). The result is as long as all units need, but a zero unit ends the
// conversion: it becomes a zero byte and the bytes behind it stay zero.
Bytes Utf16ToUtf8Bytes(const Bytes& bytes);

// The UTF-8 bytes of the text followed by one zero byte.
Bytes GbkToUtf8Bytes(const Text& text);

}  // namespace corvala
