/*
 * Each wrapper composes one byte conversion with TextToBytes or BytesToText. None of them keeps
 * state, so menu items and report lines can call them in any order.
 */
#include "encoding_tool/text_operations.h"

#include "encoding_tool/code_page_text.h"
#include "framework/web/reply_decoders.h"
#include "framework/web/script_decoders.h"
#include "framework/byte_conversions.h"

namespace corvala {

Text Base64EncodeOfText(const Text& text) { return Base64Encode(TextToBytes(text)); }
Text Base64DecodeToText(const Text& text) { return BytesToText(Base64Decode(text, false)); }
Text GbkToUtf16Text(const Text& text) { return BytesToText(GbkToUtf16Bytes(text)); }
Text Utf16TextToGbk(const Text& text) { return Utf16BytesToGbk(TextToBytes(text)); }
// Differs from Utf16TextToGbk only in the routine that reads the UTF-16LE bytes.
Text UnicodeTextToGbk(const Text& text) { return UnicodeBytesToText(TextToBytes(text)); }
Text Utf16TextToUtf8Text(const Text& text) { return BytesToText(Utf16ToUtf8Bytes(TextToBytes(text))); }
Text Utf8TextToUtf16Text(const Text& text) { return BytesToText(Utf8BytesToUtf16(TextToBytes(text))); }

}  // namespace corvala
