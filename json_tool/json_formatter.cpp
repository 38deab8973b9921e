#include "json_tool/json_formatter.h"

#include <cstring>

#include "json_tool/gbk_bytes.h"

namespace corvala {

namespace {

// Where the layout routines write: the text itself, or only its length and
// last two bytes (all that the beautifier looks back at), so that the same
// walk can measure a result before anyone makes it.
class TextOut {
 public:
  explicit TextOut(Text& text) : text_(text) {}
  void Add(char b) { text_ += b; }
  void Add(std::string_view s) { text_.append(s); }
  void Tabs(int32_t n) { text_.append(static_cast<size_t>(n), '\t'); }
  bool Empty() const { return text_.empty(); }
  char Last() const { return text_.back(); }
  char BeforeLast() const { return text_.size() >= 2 ? text_[text_.size() - 2] : '\0'; }

 private:
  Text& text_;
};

class LengthOut {
 public:
  void Add(char b) {
    before_ = last_;
    last_ = b;
    ++length_;
  }
  void Add(std::string_view s) {
    for (char b : s) Add(b);
  }
  void Tabs(int32_t n) {
    if (n <= 0) return;
    before_ = n >= 2 ? '\t' : last_;
    last_ = '\t';
    length_ += static_cast<uint64_t>(n);
  }
  bool Empty() const { return length_ == 0; }
  char Last() const { return last_; }
  char BeforeLast() const { return length_ >= 2 ? before_ : '\0'; }
  uint64_t Length() const { return length_; }

 private:
  uint64_t length_ = 0;
  char last_ = '\0';
  char before_ = '\0';
};

template <class Out>
void NewlineIndentTo(Out& out, int32_t n) {
  out.Add("\r\n");
  if (n > 0) out.Tabs(n);
}

// The string rules both layout routines share. Returns false for a byte
// outside a string that the string rules leave to the caller.
struct StringRules {
  bool inString = false;
  bool escape = false;

  // The bytes inside a string that Step does not copy as they stand.
  static bool TreatsApart(char b) { return b == '"' || b == '\\' || b == '\t' || b == '\n' || b == '\r'; }

  template <class Out>
  bool Step(std::string_view text, size_t& i, Out& out) {
    char b = text[i];
    if (b == '"' && !escape) {
      inString = !inString;
      out.Add(b);
      return true;
    }
    if (!inString) return false;
    if (b == '\\') {
      escape = !escape;
      out.Add(b);
      return true;
    }
    if (escape) {
      escape = false;
      CopyChar(text, i, out);
      return true;
    }
    if (b == '\t') {
      out.Add("\\t");
      return true;
    }
    if (b == '\n' || b == '\r') {
      inString = false;
      return true;
    }
    CopyChar(text, i, out);
    return true;
  }

  template <class Out>
  static void CopyChar(std::string_view text, size_t& i, Out& out) {
    size_t n = GbkCharLength(text, i);
    out.Add(text.substr(i, n));
    i += n - 1;
  }
};

template <class Out>
void Beautify(std::string_view text, Out& out) {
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
        out.Add(',');
        NewlineIndentTo(out, depth);
        break;
      case ':':
        out.Add(":\t");
        break;
      case '[':
      case '{': {
        // The bracket follows a line break and indentation directly, but
        // goes on a line of its own after a member name and its TAB.
        bool stay = out.Empty();
        if (!stay) {
          char last = out.Last();
          stay = (last == '\t' || (b == '[' && last == '\n') || (b == '{' && last == '\r')) &&
                 out.BeforeLast() != ':';
        }
        if (!stay) NewlineIndentTo(out, depth);
        out.Add(b);
        NewlineIndentTo(out, depth + 1);
        ++depth;
        break;
      }
      case ']':
      case '}':
        NewlineIndentTo(out, depth - 1);
        out.Add(b);
        --depth;
        break;
      default:
        out.Add(b);
        break;
    }
  }
}

}  // namespace

Text NewlineIndent(int32_t n) {
  Text s;
  TextOut out(s);
  NewlineIndentTo(out, n);
  return s;
}

namespace {

bool IsJsonBlank(char b) { return b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == ' '; }

// The end of the run from `i` that the minifier copies as it stands, each
// byte or character as the string rules and the blank rule would one at a
// time: outside a string, bytes that are neither blanks nor a quote; inside
// one (after no backslash), whole characters other than those the string
// rules treat apart. A document of megabytes is mostly such runs.
size_t PlainRunEnd(std::string_view text, size_t i, bool inString) {
  size_t j = i;
  if (!inString) {
    while (j < text.size() && text[j] != '"' && !IsJsonBlank(text[j])) ++j;
    return j;
  }
  while (j < text.size()) {
    if (StringRules::TreatsApart(text[j])) break;
    j += GbkCharLength(text, j);
  }
  return j;
}

}  // namespace

Text MinifyJsonText(std::string_view text) {
  Text result;
  result.reserve(text.size() * 2);
  TextOut out(result);
  StringRules rules;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!rules.escape) {
      const size_t end = PlainRunEnd(text, i, rules.inString);
      if (end > i) {
        out.Add(text.substr(i, end - i));
        i = end - 1;
        continue;
      }
    }
    if (rules.Step(text, i, out)) continue;
    if (!IsJsonBlank(text[i])) out.Add(text[i]);
  }
  return result;
}

Text BeautifyJsonText(std::string_view text) {
  Text result;
  result.reserve(text.size() * 2);
  TextOut out(result);
  Beautify(text, out);
  return result;
}

uint64_t BeautifiedJsonLength(std::string_view text) {
  LengthOut out;
  Beautify(text, out);
  return out.Length();
}

bool BeautifyJsonTextWithin(std::string_view text, uint64_t most, Text& result, uint64_t& length) {
  length = BeautifiedJsonLength(text);
  if (length > most) return false;
  Text made;
  made.reserve(static_cast<size_t>(length));
  TextOut out(made);
  Beautify(text, out);
  result = std::move(made);
  return true;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Where the unescaper writes, a character at a time; Add returns false when
// the output takes no more, which ends the walk.
class UnescapedText {
 public:
  UnescapedText(Text& text, size_t most) : text_(text), most_(most) {}
  bool Add(std::string_view s) {
    if (text_.size() + s.size() > most_) return false;
    text_.append(s);
    return true;
  }

 private:
  Text& text_;
  size_t most_;
};

class UnescapedLength {
 public:
  bool Add(std::string_view s) {
    length_ += s.size();
    return true;
  }
  size_t Length() const { return length_; }

 private:
  size_t length_ = 0;
};

// Returns false when the output stopped the walk before the text's end.
template <class Out>
bool Unescape(std::string_view text, Out& out) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    if (text[i] != '\\') {
      size_t len = GbkCharLength(text, i);
      if (!out.Add(text.substr(i, len))) return false;
      i += len;
      continue;
    }
    if (i + 1 >= n) break;  // a trailing backslash is dropped
    char c = text[i + 1];
    char decoded = 0;
    switch (c) {
      case '"':
      case '/':
      case '\\': decoded = c; break;
      case 'b': decoded = '\b'; break;
      case 'f': decoded = '\f'; break;
      case 'n': decoded = '\n'; break;
      case 'r': decoded = '\r'; break;
      case 't': decoded = '\t'; break;
      case 'u': break;
      default: {
        // Not an escape: the backslash and the character stay.
        size_t len = GbkCharLength(text, i + 1);
        if (!out.Add("\\") || !out.Add(text.substr(i + 1, len))) return false;
        i += 1 + len;
        continue;
      }
    }
    if (decoded) {
      if (!out.Add(std::string_view(&decoded, 1))) return false;
      i += 2;
      continue;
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
      if (!out.Add(FromWide(std::wstring(1, static_cast<wchar_t>(unit)), kCodePageGbk))) return false;
      i += 6;
    } else if (k >= n) {
      break;  // unfinished at the end of the text
    } else {
      if (!out.Add("\\u")) return false;  // not an escape: the rest is read as ordinary text
      i += 2;
    }
  }
  return true;
}

// Whether the text holds a backslash, eight bytes at a time: the C
// library's memchr goes byte by byte under Wine, some 80 ms more for the
// 200 MB of one long value.
bool HasBackslash(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  constexpr uint64_t kBackslashes = 0x5Cull * kOnes;
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    word ^= kBackslashes;  // a backslash is a zero byte now
    if ((word - kOnes) & ~word & kHighs) return true;
  }
  for (; i < n; ++i) {
    if (p[i] == '\\') return true;
  }
  return false;
}

}  // namespace

void UnescapeJsonString(std::string_view text, Text& result) {
  Text decoded;
  decoded.reserve(text.size());
  UnescapedText out(decoded, decoded.max_size());
  Unescape(text, out);
  result = std::move(decoded);
}

size_t UnescapedJsonLength(std::string_view text) {
  // Without a backslash every character stands for itself.
  if (!HasBackslash(text)) return text.size();
  UnescapedLength out;
  Unescape(text, out);
  return out.Length();
}

bool UnescapeJsonStringBeginning(std::string_view text, size_t most, Text& result) {
  result.clear();
  UnescapedText out(result, most);
  return Unescape(text, out);
}

}  // namespace corvala
