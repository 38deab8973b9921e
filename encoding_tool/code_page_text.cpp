#include "encoding_tool/code_page_text.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace corvala {

namespace {

Text UpToZero(const Text& text) { return text.substr(0, text.find('\0')); }

std::wstring UnitsUpToZero(const Bytes& bytes) {
  const std::wstring units = Utf16LeUnits(bytes);
  return units.substr(0, units.find(L'\0'));
}

Text ChangeDoubleByteCodePage(const Text& text, unsigned from, unsigned to) {
  // The target's own default character "?" stands for what it lacks: a zero
  // default character would end the text at the first such character.
  return FromWideReplacing(ToWide(UpToZero(text), from), to, '?');
}

}  // namespace

Bytes MultiByteToUtf16(const Text& text, unsigned codePage) {
  const Text source = UpToZero(text);
  // Sized by the ANSI code page as the tool always has, but never smaller
  // than the conversion needs: on a system whose ANSI code page counts fewer
  // units (UTF-8) the conversion would otherwise be refused.
  const std::wstring units = ToWide(source, codePage);
  const std::size_t ansiUnits = ToWide(source, AnsiCodePage()).size() + 1;
  const std::size_t size = std::max(ansiUnits, units.size() + 1);
  Bytes bytes(size * 2, 0);
  const Bytes converted = Utf16LeBytes(units);
  std::copy(converted.begin(), converted.end(), bytes.begin());
  return bytes;
}

Text Utf16ToMultiByte(const Bytes& bytes, unsigned codePage) {
  // The buffer is sized for the target code page: one sized by the ANSI code
  // page can be too small for UTF-8.
  return UpToZero(FromWide(UnitsUpToZero(bytes), codePage));
}

Text Utf8TextToGbk(const Text& utf8) { return Utf16ToMultiByte(MultiByteToUtf16(utf8, kCodePageUtf8), kCodePageGbk); }

Text GbkToUtf8Text(const Text& text) { return Utf16ToMultiByte(MultiByteToUtf16(text, kCodePageGbk), kCodePageUtf8); }

Text Big5ToGbk(const Text& big5) { return ChangeDoubleByteCodePage(big5, kCodePageBig5, kCodePageGbk); }

Text GbkToBig5(const Text& text) { return ChangeDoubleByteCodePage(text, kCodePageGbk, kCodePageBig5); }

Text Utf16BytesToGbk(const Bytes& bytes) { return UpToZero(FromWideComposing(UnitsUpToZero(bytes), kCodePageGbk)); }

Bytes Utf8BytesToUtf16(const Bytes& bytes) {
  const Text source = UpToZero(Text(bytes.begin(), bytes.end()));
  // Zero bytes are a length the system converter refuses.
  if (source.empty()) return {};
  std::wstring units = ToWide(source, kCodePageUtf8);
  if (units.empty()) return {};
  units.push_back(L'\0');
  return Utf16LeBytes(units);
}

}  // namespace corvala
