#include "framework/web/script_decoders.h"

#include "framework/com_apartment.h"
#include "framework/com_object.h"
#include "framework/com_script_control.h"
#include "framework/gbk_bytes.h"

namespace corvala {
namespace {

// A backslash pairs only with a byte below every lead byte (0x80 or less).
constexpr unsigned char kFirstLeadByte = 0x81;

// A GBK lead byte with a trail byte after it: the two are one character.
bool IsLeadByte(const Text& text, size_t at) { return GbkCharLength(text, at) == 2; }

// Every "\u" becomes "%u" for unescape(); the second byte of a double-byte
// character is never taken for a backslash.
Text PercentU(const Text& text) {
  Text out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    if (IsLeadByte(text, at)) {
      out.append(text, at, 2);
      at += 2;
    } else if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == 'u') {
      out += "%u";
      at += 2;
    } else {
      out += text[at++];
    }
  }
  return out;
}

// The text as the contents of a single-quoted script literal. Apostrophes
// and line breaks, which would end the literal, are escaped; so is a
// backslash that would swallow one of them or the closing quote. Any other
// backslash pair is left for the literal to interpret.
Text LiteralContents(const Text& text) {
  Text out;
  out.reserve(text.size() + 16);
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (IsLeadByte(text, at)) {
      out.append(text, at, 2);
      at += 2;
      continue;
    }
    ++at;
    // A lead byte without its trail would take the next byte of the literal
    // (a quote or the closing quote) into one character when the script
    // control reads the statement: it becomes what a converter shows for it.
    if (IsGbkLead(static_cast<unsigned char>(c))) {
      out += '?';
      continue;
    }
    if (c == '\'') {
      out += "\\x27";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      const bool pair = at < text.size() && static_cast<unsigned char>(text[at]) < kFirstLeadByte &&
                        text[at] != '\'' && text[at] != '\r' &&
                        text[at] != '\n';
      if (pair) {
        out += c;
        out += text[at++];
      } else {
        out += "\\\\";
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Text UnescapeUnicode(const Text& text) {
  Text working = text;
  // A carriage return without its line feed at the very start is dropped.
  if (!working.empty() && working[0] == '\r' && (working.size() < 2 || working[1] != '\n')) working.erase(0, 1);
  working = PercentU(working);
  const Text script = "function xx(){var x='" + LiteralContents(working) + "';return unescape(x);}";

  return RunOneOffJScript(script, "xx", {}).value_or(text);
}

Text UnicodeBytesToText(const Bytes& bytes) {
  ComInitialize();
  Text text;
  {
    ComObject stream = ComObject::Create("Adodb.Stream");
    if (!stream) {
      ComUninitialize();
      return {};
    }
    stream.Put("Type", 1);
    stream.Put("Mode", 3);
    stream.Call("Open");
    stream.Call("Write", {ComValue::FromBytes(bytes)});
    stream.Put("Position", 0);
    stream.Put("Type", 2);
    stream.Put("Charset", "unicode");
    ComValue read = stream.Call("ReadText");
    // Wine's stream creates but cannot read text (no type library for late
    // binding, and ReadText is E_NOTIMPL): read the bytes ourselves.
    text = LastComFailure().description.empty() ? read.ToText() : Utf16LeBytesToText(bytes);
    stream.Call("Close");
  }
  ComUninitialize();
  return text;
}

Text Utf16LeBytesToText(const Bytes& bytes) {
  size_t at = 0;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) at = 2;
  std::wstring wide;
  for (; at + 1 < bytes.size(); at += 2) {
    const wchar_t unit = static_cast<wchar_t>(bytes[at] | (bytes[at + 1] << 8));
    if (unit == 0) break;
    wide += unit;
  }
  return FromWide(wide, kCodePageGbk);
}

}  // namespace corvala
