#pragma once
// The byte conversions of the menus and the one-key reports as conversions
// of texts: the bytes of an input are its GBK bytes, and a byte result is
// shown as text, which ends at its first zero byte.
#include "framework/codepage.h"

namespace corvala {

Text Base64EncodeOfText(const Text& text);
// Decoded without stripping zeros, shown as text.
Text Base64DecodeToText(const Text& text);
// The UTF-16LE form with its terminator, shown as text: an ASCII text shows
// only its first character, since the second byte is zero.
Text GbkToUtf16Text(const Text& text);
// The text's bytes read as UTF-16LE, as GBK.
Text Utf16TextToGbk(const Text& text);
// The text's bytes read as UTF-16LE by the stream reader, as GBK.
Text UnicodeTextToGbk(const Text& text);
// The text's bytes read as UTF-16LE, given as UTF-8 bytes shown as text.
Text Utf16TextToUtf8Text(const Text& text);
// The text's bytes read as UTF-8, given as UTF-16LE bytes shown as text.
Text Utf8TextToUtf16Text(const Text& text);

}  // namespace corvala
