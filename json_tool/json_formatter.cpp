#include "json_tool/json_formatter.h"

#include "json_tool/gbk_bytes.h"

namespace corvala {

namespace {

// The string rules both layout routines share. Returns false for a byte
// outside a string that the string rules leave to the caller.
struct StringRules {
  bool inString = false;
  bool escape = false;

  bool Step(std::string_view text, size_t& i, Text& out) {
    char b = text[i];
    if (b == '"' && !escape) {
      inString = !inString;
      out += b;
      return true;
    }
    if (!inString) return false;
    if (b == '\\') {
      escape = !escape;
      out += b;
      return true;
    }
    if (escape) {
      escape = false;
      CopyChar(text, i, out);
      return true;
    }
    if (b == '\t') {
      out += "\\t";
      return true;
    }
    if (b == '\n' || b == '\r') {
      inString = false;
      return true;
    }
    CopyChar(text, i, out);
    return true;
  }

  static void CopyChar(std::string_view text, size_t& i, Text& out) {
    size_t n = GbkCharLength(text, i);
    out.append(text.substr(i, n));
    i += n - 1;
  }
};

}  // namespace

Text NewlineIndent(int32_t n) {
  Text s = "\r\n";
  if (n > 0) s.append(static_cast<size_t>(n), '\t');
  return s;
}

Text MinifyJsonText(std::string_view text) {
  Text out;
  out.reserve(text.size() * 2);
  StringRules rules;
  for (size_t i = 0; i < text.size(); ++i) {
    if (rules.Step(text, i, out)) continue;
    char b = text[i];
    if (b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == ' ') continue;
    out += b;
  }
  return out;
}

Text BeautifyJsonText(std::string_view text) {
  Text out;
  out.reserve(text.size() * 2);
  StringRules rules;
  int32_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (rules.Step(text, i, out)) continue;
    char b = text[i];
    switch (b) {
      case '\r':
      case '\n':
      case '\t':
      case ' ':
        break;
      case ',':
        out += ',';
        out += NewlineIndent(depth);
        break;
      case ':':
        out += ":\t";
        break;
      case '[':
      case '{': {
        // The bracket follows a line break and indentation directly, but
        // goes on a line of its own after a member name and its TAB.
        bool stay = out.empty();
        if (!stay) {
          char last = out.back();
          char before = out.size() >= 2 ? out[out.size() - 2] : '\0';
          stay = (last == '\t' || (b == '[' && last == '\n') || (b == '{' && last == '\r')) &&
                 before != ':';
        }
        if (!stay) out += NewlineIndent(depth);
        out += b;
        out += NewlineIndent(depth + 1);
        ++depth;
        break;
      }
      case ']':
      case '}':
        out += NewlineIndent(depth - 1);
        out += b;
        --depth;
        break;
      default:
        out += b;
        break;
    }
  }
  return out;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void UnescapeJsonString(std::string_view text, Text& result) {
  Text out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    if (text[i] != '\\') {
      size_t len = GbkCharLength(text, i);
      out.append(text.substr(i, len));
      i += len;
      continue;
    }
    if (i + 1 >= n) break;  // a trailing backslash is dropped
    char c = text[i + 1];
    switch (c) {
      case '"':
      case '/':
      case '\\': out += c; i += 2; continue;
      case 'b': out += '\b'; i += 2; continue;
      case 'f': out += '\f'; i += 2; continue;
      case 'n': out += '\n'; i += 2; continue;
      case 'r': out += '\r'; i += 2; continue;
      case 't': out += '\t'; i += 2; continue;
      case 'u': break;
      default: {
        out += '\\';
        size_t len = GbkCharLength(text, i + 1);
        out.append(text.substr(i + 1, len));
        i += 1 + len;
        continue;
      }
    }
    // \u and four hexadecimal digits.
    unsigned unit = 0;
    size_t k = i + 2;
    for (; k < i + 6 && k < n; ++k) {
      int d = HexDigit(text[k]);
      if (d < 0) break;
      unit = unit * 16 + static_cast<unsigned>(d);
    }
    if (k == i + 6) {
      if (unit == 0) break;  // the text ends at a zero character
      out += FromWide(std::wstring(1, static_cast<wchar_t>(unit)), kCodePageGbk);
      i += 6;
    } else if (k >= n) {
      break;  // unfinished at the end of the text
    } else {
      out += "\\u";  // not an escape: the rest is read as ordinary text
      i += 2;
    }
  }
  result = std::move(out);
}

}  // namespace corvala
