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
// The length BeautifyJsonText(text) would have, counted without making it:
// every line carries its depth in TABs, so deep nesting grows with the
// square of the depth, and a caller can refuse a result it cannot hold
// before it asks for the memory.
uint64_t BeautifiedJsonLength(std::string_view text);
// The most BeautifyJsonText's result may have where a caller bounds it:
// what a 32-bit program can hold beside its editor's copy of the text.
constexpr uint64_t kMostBeautifiedJsonBytes = 64ull * 1024 * 1024;
// BeautifyJsonText(text) into result when that has at most `most` bytes;
// otherwise result is left as it is. Gives the result's length either way.
bool BeautifyJsonTextWithin(std::string_view text, uint64_t most, Text& result, uint64_t& length);
// CR LF followed by n TABs (none for n <= 0).
Text NewlineIndent(int32_t n);
// The text of a stored JSON string: escapes decoded, \u escapes converted
// to GBK one code unit at a time. result may be the same object as text.
void UnescapeJsonString(std::string_view text, Text& result);
// The length of UnescapeJsonString's result, counted without making it.
size_t UnescapedJsonLength(std::string_view text);
// The beginning of UnescapeJsonString's result: at most `most` bytes, never
// a character cut in two, reading no more of text than that needs. Returns
// whether it is the whole result. result may not be the same object as text.
bool UnescapeJsonStringBeginning(std::string_view text, size_t most, Text& result);

}  // namespace corvala
