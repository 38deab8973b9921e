// The code-page conversions of the programs, on the Windows converters.
#include "framework/codepage.h"

#include <windows.h>

namespace corvala {

// Two passes of MultiByteToWideChar: the first, with no buffer, returns the length in UTF-16
// units, and the second fills a string of exactly that length. With flags 0, bytes that do not
// convert are replaced rather than refused. The result is empty when the first pass reports zero
// or fails.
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

// This uses the same two-pass sizing with WideCharToMultiByte. The default character and the
// used-default flag go to both passes, so the second pass sets usedDefault again. The result is
// empty when the first pass fails.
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
  // WideCharToMultiByte reads the default character as a zero-terminated string, hence the
  // two-element array.
  const char defaultChar[2] = {replacement, '\0'};
  BOOL usedDefault = FALSE;
  Text text = ConvertFromWide(wide, codePage, 0, defaultChar, &usedDefault);
  if (replaced) *replaced = usedDefault != FALSE;
  return text;
}

Text FromWideComposing(const std::wstring& wide, unsigned codePage) {
  // WC_COMPOSITECHECK lets the converter map a base character followed by its combining marks to
  // one precomposed character, where the code page has one.
  return ConvertFromWide(wide, codePage, WC_COMPOSITECHECK, nullptr, nullptr);
}

Text FromWide(const std::wstring& wide, unsigned codePage) {
  return ConvertFromWide(wide, codePage, 0, nullptr, nullptr);
}

}  // namespace corvala
