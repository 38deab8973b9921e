#pragma once
// The text routines of JSON serialisation that take no document.
#include <cstdint>
#include <string_view>

#include "framework/codepage.h"

namespace corvala {

// The form of text fit to stand between the quotes of a JSON string.
// unicode: double-byte characters become \uXXXX; slash: "/" becomes "\/".
// out may be the same object as text.
void EscapeJsonString(std::string_view text, Text& out, bool unicode = false, bool slash = false);

// The array position a text denotes ("3" or "[3]", any one byte on each
// side accepted as brackets), or -1.
int32_t ParseIndexText(std::string_view text);

}  // namespace corvala
