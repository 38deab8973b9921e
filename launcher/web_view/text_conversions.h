#pragma once
// Texts crossing to and from the engine: the engine speaks zero-terminated
// UTF-16 (and UTF-8 in its settings block), the launcher GBK texts. Where no
// code page is given these use 936 itself, not the system's ANSI code page,
// so the page's Chinese entries compare right on any system.
#include "framework/codepage.h"

namespace corvala::web_view {

// The UTF-16LE form of a text with its two-byte terminator; two zero bytes
// when the text cannot be converted. Zero bytes inside the text are
// converted like any other.
Bytes TextToUtf16(const Text& text, unsigned codePage = kCodePageGbk);
// The same for a zero-terminated byte string (none counts as empty).
Bytes TextToUtf16(const char* text, unsigned codePage = kCodePageGbk);
// A text from UTF-16LE bytes: an odd last byte is ignored and the text ends
// at the first zero character; empty when the bytes cannot be converted.
Text Utf16ToText(const Bytes& bytes, unsigned codePage = kCodePageGbk);
// A text from the engine's zero-terminated UTF-16 string (none: empty).
Text WideCStringToText(const wchar_t* string, unsigned codePage = kCodePageGbk);
// The UTF-8 bytes of a GBK text.
Text GbkToUtf8(const Text& text);

// The characters of UTF-16 bytes up to their first zero character, as a
// string the engine can read safely even when the bytes lack their
// terminator or are empty.
std::wstring TerminatedUtf16(const Bytes& bytes);

}  // namespace corvala::web_view
