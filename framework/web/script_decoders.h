#pragma once
// Reply decoders that use the system's COM objects: "\u" escapes through the
// script control and UTF-16LE bytes through the ADO stream. Each call enters
// and leaves one COM apartment level on the calling thread and keeps no
// state; the arguments are values.
#include "framework/codepage.h"

namespace corvala {

// Decodes "\u" escapes (and "%" escapes) with JScript's unescape(). The text
// stands in a string literal of the script with its apostrophes and line
// breaks escaped, so every character of it comes back as it was; the
// literal's own escapes (a backslash and n: a line feed, two backslashes:
// one) still take effect. When the script fails the result is the text
// unchanged.
Text UnescapeUnicode(const Text& text);

// The bytes read as UTF-16LE by "Adodb.Stream", as GBK text; empty when the
// stream cannot be created. Where the stream cannot read text (Wine's
// ReadText is not implemented) Utf16LeBytesToText gives the same result.
Text UnicodeBytesToText(const Bytes& bytes);

// Our own UTF-16LE reading, as the stream reads with the character set
// "unicode": a leading FF FE mark is skipped, an odd last byte is dropped and
// the text ends at its first zero unit.
Text Utf16LeBytesToText(const Bytes& bytes);

}  // namespace corvala
