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

Text FromWide(const std::wstring& wide, unsigned codePage) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  if (n <= 0) return {};
  Text text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                      nullptr, nullptr);
  return text;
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

}  // namespace corvala
