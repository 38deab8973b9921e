#pragma once
// A GBK text in and out of two readable Unicode notations: the form of the
// script function escape() ("%u" and four hexadecimal digits above U+00FF)
// and decimal character references ("&#" and a number, one per UTF-16
// unit, without a closing ";").
#include "framework/codepage.h"

namespace corvala {

// escape() of the text, run by the system's script control. The text is
// handed to the script as an argument, so every character of it is escaped
// (an apostrophe %27, a backslash %5C, a line feed %0A). The options put
// brackets ({ } [ ] ( )) or the punctuation : , " back as they were, and a
// prefix that is neither blank nor "%u" takes the place of every "%u".
// Empty when the script control cannot be created or the call fails.
Text EscapeUnicode(const Text& text, bool restoreBrackets = false, bool restorePunctuation = false,
                   const Text& prefix = Text());

// "&#" and the decimal value of each UTF-16 unit of the text; empty for a
// text that is empty or holds only blanks.
Text TextToCharRefs(const Text& text);

// Each piece after an "&#" gives one unit: the decimal number at its start
// (leading blanks and a sign allowed, none gives 0) cut to 16 bits. The text
// in front of the first "&#" is dropped; a zero unit ends the result.
Text CharRefsToText(const Text& text);

}  // namespace corvala
