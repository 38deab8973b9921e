#pragma once
// Text routines that work on a JSON text itself, without parsing it: they
// only track whether they are inside a string, so they take any text and
// never fail. Inside strings a GBK character is kept whole, so its trail
// byte is never taken for a backslash.
#include <cstdint>
#include <string_view>

#include "framework/codepage.h"

namespace corvala {

// Removes the layout outside strings; a raw TAB inside a string becomes \t.
Text MinifyJsonText(std::string_view text);
// Lays the text out with CR LF line breaks, one TAB per depth and a TAB
// after each colon.
Text BeautifyJsonText(std::string_view text);
// CR LF followed by n TABs (none for n <= 0).
Text NewlineIndent(int32_t n);
// The text of a stored JSON string: escapes decoded, \u escapes converted
// to GBK one code unit at a time. result may be the same object as text.
void UnescapeJsonString(std::string_view text, Text& result);

}  // namespace corvala
