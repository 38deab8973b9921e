/*
 * Converts GBK text to and from the script escape() form and decimal character references.
 * EscapeUnicode runs escape() in the script control, then undoes chosen escapes by plain
 * replacement. TextToCharRefs widens the text to UTF-16 and writes each unit's number.
 * CharRefsToText splits the text at each "&#", reads one unit per piece with PieceUnit and narrows
 * the units back to GBK.
 */
#include "encoding_tool/unicode_text_forms.h"

#include <cstdint>
#include <string>

#include "framework/com_object.h"
#include "framework/com_script_control.h"

namespace corvala {

namespace {

// Bytes from 0x81 up lead a two-byte GBK character, and both bytes are copied into the piece
// together.
constexpr unsigned char kFirstLeadByte = 0x81;

void ReplaceAll(Text& text, const Text& from, const Text& to) {
  // The search resumes after the inserted text, so a replacement containing the pattern is not
  // rescanned; replacing "%u" by "%u%u" still ends.
  for (size_t at = text.find(from); at != Text::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool IsBlankOnly(const Text& text) { return text.find_first_not_of(" \t\r\n") == Text::npos; }

// The unit a piece stands for: its leading decimal number, like the C
// library's reading of a number, kept to its low 16 bits however long.
uint16_t PieceUnit(const Text& piece) {
  size_t at = 0;
  while (at < piece.size() && (piece[at] == ' ' || piece[at] == '\t')) ++at;
  bool negative = false;
  if (at < piece.size() && (piece[at] == '+' || piece[at] == '-')) negative = piece[at++] == '-';
  uint32_t value = 0;
  for (; at < piece.size() && piece[at] >= '0' && piece[at] <= '9'; ++at) {
    value = (value * 10 + static_cast<uint32_t>(piece[at] - '0')) & 0xFFFF;
  }
  // A minus sign negates modulo 65536, so "-1" gives 0xFFFF.
  return static_cast<uint16_t>(negative ? (0x10000 - value) & 0xFFFF : value);
}

}  // namespace

Text EscapeUnicode(const Text& text, bool restoreBrackets, bool restorePunctuation, const Text& prefix) {
  const auto escaped = RunOneOffJScript("function xx(x){return escape(x);}", "xx", {ComValue(text)});
  if (!escaped) return {};
  Text result = *escaped;
  if (restoreBrackets) {
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"%7B", "{"}, {"%7D", "}"}, {"%5B", "["},
                                   {"%5D", "]"}, {"%28", "("}, {"%29", ")"}}) {
      ReplaceAll(result, from, to);
    }
  }
  if (restorePunctuation) {
    ReplaceAll(result, "%3A", ":");
    ReplaceAll(result, "%2C", ",");
    ReplaceAll(result, "%22", "\"");
  }
  const auto first = prefix.find_first_not_of(" \t");
  if (first != Text::npos) {
    const auto last = prefix.find_last_not_of(" \t");
    // The prefix is compared trimmed but inserted exactly as given, including its blanks.
    if (prefix.substr(first, last - first + 1) != "%u") ReplaceAll(result, "%u", prefix);
  }
  return result;
}

Text TextToCharRefs(const Text& text) {
  if (IsBlankOnly(text)) return {};
  Text refs;
  for (wchar_t unit : ToWide(text, kCodePageGbk)) {
    refs += "&#";
    refs += std::to_string(static_cast<unsigned>(static_cast<uint16_t>(unit)));
  }
  return refs;
}

Text CharRefsToText(const Text& text) {
  std::wstring units;
  bool seenSeparator = false;
  Text piece;
  auto endPiece = [&] {
    if (seenSeparator) units += static_cast<wchar_t>(PieceUnit(piece));
    piece.clear();
  };
  for (size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) >= kFirstLeadByte && at + 1 < text.size()) {
      piece.append(text, at, 2);
      at += 2;
    } else if (text.compare(at, 2, "&#") == 0) {
      endPiece();
      seenSeparator = true;
      at += 2;
    } else {
      piece += text[at++];
    }
  }
  // A separator at the very end leaves no piece behind it.
  if (!piece.empty()) endPiece();
  // Units after the first zero are dropped: "&#65&#0&#66" gives "A".
  const size_t zero = units.find(L'\0');
  if (zero != std::wstring::npos) units.resize(zero);
  return FromWideComposing(units, kCodePageGbk);
}

}  // namespace corvala
