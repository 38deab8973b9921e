/*
 * Converts between the launcher's code-page texts and the engine's UTF-16 byte buffers, going
 * through std::wstring and the ToWide and FromWide helpers. Outgoing buffers carry a two-byte
 * terminator; incoming results are cut at the first zero character.
 */
#include "launcher/web_view/text_conversions.h"

#include <cstring>

namespace corvala::web_view {
namespace {

Bytes WideToBytes(const std::wstring& wide) {
  // One extra zeroed wchar_t is the terminator: L"ab" becomes 6 bytes, the last two zero.
  Bytes bytes((wide.size() + 1) * sizeof(wchar_t), 0);
  if (!wide.empty()) std::memcpy(bytes.data(), wide.data(), wide.size() * sizeof(wchar_t));
  return bytes;
}

std::wstring BytesToWide(const Bytes& bytes) {
  // Integer division drops an odd last byte: 5 bytes give 2 characters.
  std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
  if (!wide.empty()) std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
  return wide;
}

// Cuts a converted text at its first zero byte, since the bytes it came from may hold several
// strings or padding.
Text UpToZero(Text text) {
  size_t end = text.find('\0');
  if (end != Text::npos) text.resize(end);
  return text;
}

}  // namespace

static_assert(sizeof(wchar_t) == 2, "the engine's strings are UTF-16");

Bytes TextToUtf16(const Text& text, unsigned codePage) {
  // ToWide gives nothing for a text it cannot convert; the terminator alone
  // is then the result, as the engine expects an empty string.
  return WideToBytes(ToWide(text, codePage));
}

Bytes TextToUtf16(const char* text, unsigned codePage) {
  return TextToUtf16(Text(text ? text : ""), codePage);
}

Text Utf16ToText(const Bytes& bytes, unsigned codePage) {
  return UpToZero(FromWide(BytesToWide(bytes), codePage));
}

Text WideCStringToText(const wchar_t* string, unsigned codePage) {
  if (!string) return {};
  return UpToZero(FromWide(std::wstring(string), codePage));
}

Text GbkToUtf8(const Text& text) {
  // The GBK text is decoded to UTF-16 first, then encoded as UTF-8.
  return Utf16ToText(TextToUtf16(text, kCodePageGbk), kCodePageUtf8);
}

std::wstring TerminatedUtf16(const Bytes& bytes) {
  std::wstring wide = BytesToWide(bytes);
  // Unlike Utf16ToText, this cuts in UTF-16, before any code-page conversion.
  size_t end = wide.find(L'\0');
  if (end != std::wstring::npos) wide.resize(end);
  return wide;
}

}  // namespace corvala::web_view
