#include "regex_tool/empty_match.h"

#include <cwctype>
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
    while (i < p_.size() && std::iswdigit(p_[i])) {
      if (least < 100000) least = least * 10 + static_cast<unsigned long>(p_[i] - L'0');
      ++i;
    }
    if (i == digits) return std::nullopt;
    if (i < p_.size() && p_[i] == L',') {
      ++i;
      while (i < p_.size() && std::iswdigit(p_[i])) ++i;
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
  // closes it (an empty class), as the object reads it.
  std::optional<bool> Class() {
    ++at_;
    if (Peek() == L'^') ++at_;
    while (!AtEnd() && Peek() != L']') {
      if (Peek() == L'\\') ++at_;
      ++at_;
    }
    if (AtEnd()) return std::nullopt;
    ++at_;
    return false;
  }

  std::optional<bool> Escape() {
    ++at_;
    if (AtEnd()) return std::nullopt;
    const wchar_t c = p_[at_++];
    switch (c) {
      case L'b':
      case L'B':
        return true;  // word boundaries take no character
      case L'0':
        return false;  // the zero character (or an octal one)
      default:
        // A back reference may stand for an empty or a skipped group; the
        // same digits are an octal character when there is no such group.
        if (c >= L'1' && c <= L'9') return true;
        return false;
    }
  }

  static constexpr int kDeepestGroup = 200;
  const std::wstring& p_;
  size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

bool CanMatchEmpty(const std::wstring& pattern) {
  return EmptyMatchReader(pattern).Whole().value_or(true);
}

std::wstring NextMatchStartPattern(const std::wstring& pattern) {
  return L"(?:[\\s\\S][\\s\\S]*?(?=(?:" + pattern + L"))|([\\s\\S]*))";
}

std::wstring MatchAfterContextPattern(const std::wstring& pattern) {
  return L"[\\s\\S](?:" + pattern + L")";
}

}  // namespace corvala
