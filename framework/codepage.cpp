// The code-page steps that need no converter: shared by the Windows build and
// the native fuzzing build alike.
#include "framework/codepage.h"

#include <algorithm>

namespace corvala {

Text Utf8ToText(const std::string& utf8, unsigned codePage) {
  return FromWide(ToWide(utf8, kCodePageUtf8), codePage);
}

std::string TextToUtf8(const Text& text, unsigned codePage) {
  return FromWide(ToWide(text, codePage), kCodePageUtf8);
}

Text BytesToText(const Bytes& bytes) {
  auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  return Text(bytes.begin(), end);
}

Bytes TextToBytes(const Text& text) { return Bytes(text.begin(), text.end()); }

std::wstring Utf16LeUnits(const Bytes& bytes) {
  std::wstring units(bytes.size() / 2, L'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return units;
}

Bytes Utf16LeBytes(const std::wstring& units) {
  Bytes bytes;
  bytes.reserve(units.size() * 2);
  for (wchar_t unit : units) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>((unit >> 8) & 0xFF));
  }
  return bytes;
}

}  // namespace corvala
