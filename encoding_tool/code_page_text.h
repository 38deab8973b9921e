#pragma once
// Texts between GBK (936), BIG5 (950), UTF-8 (65001) and UTF-16LE bytes,
// always by way of UTF-16. A text given to the system converter ends at its
// first zero byte, a UTF-16LE array at its first zero unit. Nothing reports
// failure: a conversion the system converter refuses gives an empty result.
#include "framework/codepage.h"

namespace corvala {

// The UTF-16LE bytes of the text read in `codePage`, with one zero unit
// behind them. The array is at least as long as the text needs in the
// system's ANSI code page; units beyond the converted ones stay zero.
Bytes MultiByteToUtf16(const Text& text, unsigned codePage = kCodePageUtf8);
// The units up to the first zero unit as text in `codePage`.
Text Utf16ToMultiByte(const Bytes& bytes, unsigned codePage = AnsiCodePage());

Text Utf8TextToGbk(const Text& utf8);
Text GbkToUtf8Text(const Text& text);

// A character the target code page lacks becomes "?" and the rest of the
// text is still converted.
Text Big5ToGbk(const Text& big5);
Text GbkToBig5(const Text& text);

// The units up to the first zero unit (a trailing odd byte left out) as GBK;
// combining sequences are composed where GBK has the composed character.
Text Utf16BytesToGbk(const Bytes& bytes);
// The bytes up to the first zero byte read as UTF-8, as UTF-16LE bytes with
// one zero unit behind them.
Bytes Utf8BytesToUtf16(const Bytes& bytes);

}  // namespace corvala
