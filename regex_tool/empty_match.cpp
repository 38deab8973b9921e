#include "regex_tool/empty_match.h"

#include <optional>

namespace corvala {
namespace {

// A reader of the object's pattern syntax that answers one question: can
// this part match empty text? Anything it does not know ends the reading
// with "unknown", which the caller takes as yes.
class EmptyMatchReader {
 public:
  explicit EmptyMatchReader(const std::wstring& pattern) : p_(pattern) {}

  std::optional<bool> Whole() {
    std::optional<bool> result = Disjunction();
    if (!result || at_ != p_.size()) return std::nullopt;  // a stray ")"
    return result;
  }

 private:
  bool AtEnd() const { return at_ >= p_.size(); }
  wchar_t Peek(size_t ahead = 0) const { return at_ + ahead < p_.size() ? p_[at_ + ahead] : L'\0'; }

  std::optional<bool> Disjunction() {
    bool empty = false;
    for (;;) {
      std::optional<bool> alternative = Alternative();
      if (!alternative) return std::nullopt;
      empty = empty || *alternative;
      if (Peek() != L'|' || AtEnd()) return empty;
      ++at_;
    }
  }

  std::optional<bool> Alternative() {
    bool empty = true;
    while (!AtEnd() && Peek() != L'|' && Peek() != L')') {
      std::optional<bool> term = Term();
      if (!term) return std::nullopt;
      empty = empty && *term;
    }
    return empty;
  }

  std::optional<bool> Term() {
    std::optional<bool> atom = Atom();
    if (!atom) return std::nullopt;
    std::optional<unsigned long> least = Quantifier();
    if (!least) return atom;
    if (Peek() == L'?') ++at_;  // lazy
    return *least == 0 || *atom;
  }

  // The least count of a quantifier that follows, when one does.
  std::optional<unsigned long> Quantifier() {
    switch (Peek()) {
      case L'*':
      case L'?':
        ++at_;
        return 0;
      case L'+':
        ++at_;
        return 1;
      case L'{': {
        std::optional<std::pair<unsigned long, size_t>> braces = Braces(at_);
        if (!braces) return std::nullopt;
        at_ = braces->second;
        return braces->first;
      }
      default:
        return std::nullopt;
    }
  }

  // "{n}", "{n,}" or "{n,m}" from `from`: the least count and the end.
  std::optional<std::pair<unsigned long, size_t>> Braces(size_t from) const {
    size_t i = from + 1;
    unsigned long least = 0;
    const size_t digits = i;
    while (i < p_.size() && IsDigit(p_[i])) {
      if (least < 100000) least = least * 10 + static_cast<unsigned long>(p_[i] - L'0');
      ++i;
    }
    if (i == digits) return std::nullopt;
    if (i < p_.size() && p_[i] == L',') {
      ++i;
      while (i < p_.size() && IsDigit(p_[i])) ++i;
    }
    if (i >= p_.size() || p_[i] != L'}') return std::nullopt;
    return std::make_pair(least, i + 1);
  }

  std::optional<bool> Atom() {
    const wchar_t c = p_[at_];
    switch (c) {
      case L'^':
      case L'$':
        ++at_;
        return true;
      case L'.':
        ++at_;
        return false;
      case L'(':
        return Group();
      case L'[':
        return Class();
      case L'\\':
        return Escape();
      case L'*':
      case L'+':
      case L'?':
        return std::nullopt;  // nothing to repeat
      case L'{':
        // A quantifier with nothing before it: not a text this reader knows.
        if (Braces(at_)) return std::nullopt;
        ++at_;
        return false;
      default:
        ++at_;
        return false;
    }
  }

  std::optional<bool> Group() {
    // Each level of groups is a few calls deep: a pattern of thousands of
    // "(" must not run the stack out; so deep a pattern is left unknown.
    if (depth_ >= kDeepestGroup) return std::nullopt;
    ++depth_;
    std::optional<bool> inner = GroupBody();
    --depth_;
    return inner;
  }

  std::optional<bool> GroupBody() {
    ++at_;
    bool lookAhead = false;
    if (Peek() == L'?') {
      const wchar_t kind = Peek(1);
      if (kind == L'=' || kind == L'!') {
        lookAhead = true;
      } else if (kind != L':') {
        return std::nullopt;
      }
      at_ += 2;
    }
    std::optional<bool> inner = Disjunction();
    if (!inner || Peek() != L')' || AtEnd()) return std::nullopt;
    ++at_;
    return lookAhead || *inner;
  }

  // A class takes one character or fails; "]" right after "[" or "[^"
  // closes it (an empty class), as the object reads it. Only where the
  // class ends matters here: a backslash takes the character after it.
  std::optional<bool> Class() {
    ++at_;
    if (Peek() == L'^') ++at_;
    while (!AtEnd() && Peek() != L']') {
      if (Peek() == L'\\') {
        ++at_;
        if (AtEnd()) return std::nullopt;
        // "\c" without a letter: the object takes the backslash alone,
        // other readings the character after "c" as well, "]" included.
        if (Peek() == L'c' && !IsAsciiLetter(Peek(1))) return std::nullopt;
      }
      ++at_;
    }
    if (AtEnd()) return std::nullopt;
    ++at_;
    return false;
  }

  // An escape is read to the longest form any reading of it takes: "\x"
  // and two hex digits, "\u" and four, "\c" and its letter, a backslash
  // and all the digits behind it (an octal character or a back
  // reference), so that a quantifier behind it applies to the whole
  // escape. Where the object takes less ("\x2" is "x" and "2"), each
  // piece it takes is one character, and reading them as one can only
  // turn "never empty" into "may be empty". Reading less than the object
  // turns "\x20*" (any run of spaces) into "\x", "2", "0*": never empty.
  std::optional<bool> Escape() {
    ++at_;
    if (AtEnd()) return std::nullopt;
    const wchar_t c = p_[at_++];
    switch (c) {
      case L'b':
      case L'B':
        return true;  // word boundaries take no character
      case L'x':
        SkipUpTo(2, IsHexDigit);
        return false;
      case L'u':
        SkipUpTo(4, IsHexDigit);
        return false;
      case L'c':
        // Without a letter the object takes the backslash as itself and
        // reads on from "c"; other readings take the character after "c"
        // as well, whatever it is ("\c\*" is then a character and "*").
        if (!IsAsciiLetter(Peek())) return std::nullopt;
        ++at_;
        return false;
      default:
        break;
    }
    if (!IsDigit(c)) return false;  // one character, escaped or named (\d, \s, \n, ...)
    SkipUpTo(std::wstring::npos, IsDigit);
    // "\0" and its octal forms are one character. Any other digits are a
    // back reference, which stands for nothing when its group is empty or
    // took no part, or an octal character when there is no such group.
    return c != L'0';
  }

  // Steps over at most `most` characters that satisfy `is`.
  void SkipUpTo(size_t most, bool (*is)(wchar_t)) {
    for (size_t taken = 0; taken < most && !AtEnd() && is(p_[at_]); ++taken) ++at_;
  }

  static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
  static bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
  static bool IsHexDigit(wchar_t c) { return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

  static constexpr int kDeepestGroup = 200;
  const std::wstring& p_;
  size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

bool CanMatchEmpty(const std::wstring& pattern) {
  const bool whole = EmptyMatchReader(pattern).Whole().value_or(true);
  // A reader of zero-terminated text takes a pattern only up to its first
  // zero character ("a|", a zero and "b*" as "a|"): either reading may be
  // the object's.
  const size_t zero = pattern.find(L'\0');
  if (whole || zero == std::wstring::npos) return whole;
  return EmptyMatchReader(pattern.substr(0, zero)).Whole().value_or(true);
}

namespace {

// Wine's object reads a pattern up to its first zero character; the
// helper patterns wrap what it reads, or their closing parenthesis would
// be cut off with the rest.
std::wstring AsTheObjectReadsIt(const std::wstring& pattern) { return pattern.substr(0, pattern.find(L'\0')); }

}  // namespace

// Neither helper adds a capture group: the pattern's own back references
// and octal escapes ("\2" with one group is the character U+0002) must
// name what they name in the pattern alone.
std::wstring NextMatchStartPattern(const std::wstring& pattern) {
  return L"(?:[\\s\\S][\\s\\S]*?(?=(?:" + AsTheObjectReadsIt(pattern) + L"))|[\\s\\S]*)";
}

std::wstring MatchAfterContextPattern(const std::wstring& pattern) {
  return L"[\\s\\S](?:" + AsTheObjectReadsIt(pattern) + L")";
}

}  // namespace corvala
