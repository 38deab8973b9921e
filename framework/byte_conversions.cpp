#include "framework/byte_conversions.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace corvala {

Bytes GbkToUtf16Bytes(const Text& text, bool noTerminator) {
  if (text.empty()) return {};
  // The system converter is given the text as a zero-terminated string, so
  // it stops at the text's first zero byte and converts the terminator too.
  std::wstring units = ToWide(text.substr(0, text.find('\0')), kCodePageGbk);
  if (!noTerminator) units.push_back(L'\0');
  return Utf16LeBytes(units);
}

Bytes Utf16ToUtf8Bytes(const Bytes& bytes) {
  const std::wstring units = Utf16LeUnits(bytes);
  if (units.empty()) return {};
  const std::size_t needed = FromWide(units, kCodePageUtf8).size();
  const auto zero = std::find(units.begin(), units.end(), L'\0');
  const std::wstring converted(units.begin(), zero == units.end() ? zero : zero + 1);
  const Text text = FromWide(converted, kCodePageUtf8);
  Bytes result(needed, 0);
  std::copy_n(text.begin(), std::min(needed, text.size()), result.begin());
  return result;
}

Bytes GbkToUtf8Bytes(const Text& text) { return Utf16ToUtf8Bytes(GbkToUtf16Bytes(text)); }

}  // namespace corvala
