#include "framework/codepage.h"

#include <windows.h>

#include <algorithm>

namespace corvala {

std::wstring ToWide(const Text& text, unsigned codePage) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

unsigned AnsiCodePage() { return GetACP(); }

namespace {

Text ConvertFromWide(const std::wstring& wide, unsigned codePage, DWORD flags, const char* defaultChar,
                     BOOL* usedDefault) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  int n = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, defaultChar, usedDefault);
  if (n <= 0) return {};
  Text text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), length, text.data(), n, defaultChar, usedDefault);
  return text;
}

}  // namespace

Text FromWideReplacing(const std::wstring& wide, unsigned codePage, char replacement, bool* replaced) {
  const char defaultChar[2] = {replacement, '\0'};
  BOOL usedDefault = FALSE;
  Text text = ConvertFromWide(wide, codePage, 0, defaultChar, &usedDefault);
  if (replaced) *replaced = usedDefault != FALSE;
  return text;
}

Text FromWideComposing(const std::wstring& wide, unsigned codePage) {
  return ConvertFromWide(wide, codePage, WC_COMPOSITECHECK, nullptr, nullptr);
}

Text FromWide(const std::wstring& wide, unsigned codePage) {
  return ConvertFromWide(wide, codePage, 0, nullptr, nullptr);
}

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
