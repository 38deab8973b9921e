#pragma once
// The one place where texts change code page. Inside the programs every text
// is GBK (code page 936); windows get UTF-16 through these routines so that
// Chinese shows whatever the system's ANSI code page is.
#include <cstdint>
#include <string>
#include <vector>

namespace corvala {

using Text = std::string;             // GBK bytes
using Bytes = std::vector<uint8_t>;   // raw bytes, distinct from text

constexpr unsigned kCodePageGbk = 936;
constexpr unsigned kCodePageUtf8 = 65001;
constexpr unsigned kCodePageBig5 = 950;

// The system's ANSI code page (936 on a Chinese system).
unsigned AnsiCodePage();

// Text in `codePage` to UTF-16; invalid sequences become U+FFFD or the
// system's default character, never an error. Empty in, empty out.
std::wstring ToWide(const Text& text, unsigned codePage = kCodePageGbk);
// UTF-16 to text in `codePage`; characters the code page lacks become '?'.
Text FromWide(const std::wstring& wide, unsigned codePage = kCodePageGbk);
// UTF-16 to text in a double-byte or single-byte `codePage` (not UTF-8),
// with `replacement` for every character the code page lacks; `replaced`,
// when given, tells whether that happened.
Text FromWideReplacing(const std::wstring& wide, unsigned codePage, char replacement, bool* replaced = nullptr);
// UTF-16 to text in `codePage` with a base character and its combining marks
// first composed into one character where the code page has it
// (WC_COMPOSITECHECK); other characters the code page lacks become the
// system's default character.
Text FromWideComposing(const std::wstring& wide, unsigned codePage);
// Convenience pair for UTF-8 peers.
Text Utf8ToText(const std::string& utf8, unsigned codePage = kCodePageGbk);
std::string TextToUtf8(const Text& text, unsigned codePage = kCodePageGbk);

// UTF-16LE bytes (low byte first) and UTF-16 units; a trailing odd byte is
// left out.
std::wstring Utf16LeUnits(const Bytes& bytes);
Bytes Utf16LeBytes(const std::wstring& units);

// A byte array shown as text ends at its first zero byte.
Text BytesToText(const Bytes& bytes);
Bytes TextToBytes(const Text& text);

}  // namespace corvala
