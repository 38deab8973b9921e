#pragma once
// Unicode encodings inside the engine. The engine keeps every text as UTF-8
// and meets UTF-16 only at its exports and CESU-8 only at the script engine
// (Duktape stores characters beyond the BMP as surrogate pairs). These are
// encodings of the same characters, not code-page conversions: GBK never
// enters the engine.
#include <cstdint>
#include <string>
#include <string_view>

namespace wke {

// Appends the UTF-8 form of a code point (an invalid one becomes U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

// Decodes one character at `pos` and advances past it. Malformed bytes give
// U+FFFD and advance by one byte. Encoded surrogates (CESU-8) are returned as
// they are, so a caller can pair them.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

// Replaces malformed UTF-8 with U+FFFD; drops a leading byte-order mark.
std::string SanitizeUtf8(std::string_view text);

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// Duktape's internal form: UTF-8 with each UTF-16 unit encoded separately.
std::string Utf8ToCesu8(std::string_view text);
std::string Cesu8ToUtf8(std::string_view text);

// Number of UTF-16 units the text takes.
size_t Utf16Length(std::string_view text);

inline bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
std::string AsciiLowerCopy(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string_view TrimAsciiSpace(std::string_view text);

}  // namespace wke
