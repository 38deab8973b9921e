/*
 * Parses CSS selector text into ComplexSelector values and matches them against DOM elements.
 * ParseSelectorList cuts the text at top-level commas, and a SelectorParser walks each piece with
 * one cursor, building compounds of simple selectors joined by combinators and then packing a
 * specificity. Matching starts at the rightmost compound and the given element, then walks left
 * through parents or earlier siblings, backtracking under a step budget that lasts for one Matches
 * call. QuerySelector and QuerySelectorAll test every element below a scope node in pre-order.
 */
#include "platform/web_engine/selectors.h"

#include <algorithm>
#include <cctype>

#include "platform/web_engine/dom.h"
#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

// Accepts ASCII letters, digits, '-', '_' and any byte at or above 0x80, so every byte of a
// multi-byte UTF-8 character counts as part of a name.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Holds a non-owning view of one selector and a cursor pos_. Each parse method advances pos_ past
// what it consumed and returns false on malformed input, leaving pos_ wherever it stopped, so a
// parser is not reused after a failure.
class SelectorParser {
 public:
  explicit SelectorParser(std::string_view text) : s_(text) {}

  // Alternates compounds and combinators until the text ends. Whitespace followed by '>', '+' or
  // '~' is that combinator, and whitespace alone is Descendant. For example, "ul > li a" gives
  // compounds ul, li, a with combinators Child, Descendant. Any other character after a compound
  // fails the parse.
  bool ParseComplex(ComplexSelector& out) {
    SkipSpace();
    while (true) {
      CompoundSelector compound;
      bool pseudoElement = false;
      if (!ParseCompound(compound, pseudoElement)) return false;
      // The selector still parses and still counts toward specificity, but Matches rejects it at
      // once.
      if (pseudoElement) out.neverMatches = true;
      out.compounds.push_back(std::move(compound));
      // Whether whitespace was skipped is kept, because whitespace alone is the descendant
      // combinator.
      bool space = SkipSpace();
      if (pos_ >= s_.size()) break;
      char c = s_[pos_];
      if (c == '>' || c == '+' || c == '~') {
        out.combinators.push_back(c == '>' ? Combinator::Child
                                  : c == '+' ? Combinator::NextSibling
                                             : Combinator::SubsequentSibling);
        ++pos_;
        SkipSpace();
      } else if (space) {
        out.combinators.push_back(Combinator::Descendant);
      } else {
        return false;
      }
      if (pos_ >= s_.size()) return false;  // a combinator with nothing after it
    }
    // Example: "#x .y a:hover" counts a=1, b=2, c=1, giving (1<<20)|(2<<10)|1 = 1050625. Each
    // count is clamped to 0x3FF so that it cannot spill into the next 10-bit field.
    Specificity a = 0, b = 0, c = 0;
    for (const CompoundSelector& compound : out.compounds) {
      for (const SimpleSelector& simple : compound.parts) Count(simple, a, b, c, out.usesHover);
    }
    out.specificity = (std::min<Specificity>(a, 0x3FF) << 20) | (std::min<Specificity>(b, 0x3FF) << 10) |
                      std::min<Specificity>(c, 0x3FF);
    return true;
  }

  // Skips trailing whitespace first, so "a  " counts as fully consumed. Callers use this to reject
  // leftover text.
  bool AtEnd() {
    SkipSpace();
    return pos_ >= s_.size();
  }

  // One simple selector (for :not); false when there is none.
  bool ParseSimple(SimpleSelector& out, bool& pseudoElement) {
    if (pos_ >= s_.size()) return false;
    char c = s_[pos_];
    if (c == '*') {
      ++pos_;
      out.kind = SimpleSelector::Kind::Universal;
      return true;
    }
    // A backslash may start a type name. Type names are lower-cased, while ids and classes keep
    // their case.
    if (IsNameChar(c) || c == '\\') {
      out.kind = SimpleSelector::Kind::Type;
      out.name = AsciiLowerCopy(ReadName());
      return !out.name.empty();
    }
    if (c == '#') {
      ++pos_;
      out.kind = SimpleSelector::Kind::Id;
      out.name = ReadName();
      return !out.name.empty();
    }
    if (c == '.') {
      ++pos_;
      out.kind = SimpleSelector::Kind::Class;
      out.name = ReadName();
      return !out.name.empty();
    }
    if (c == '[') return ParseAttribute(out);
    if (c == ':') return ParsePseudo(out, pseudoElement);
    return false;
  }

 private:
  // Returns whether anything was skipped, which ParseComplex needs to detect the descendant
  // combinator.
  bool SkipSpace() {
    bool any = false;
    while (pos_ < s_.size() && IsAsciiSpace(s_[pos_])) {
      ++pos_;
      any = true;
    }
    return any;
  }

  // Reads name characters and backslash escapes. Example: "\31 23" reads hex 31 as '1', drops the
  // one space after it, then reads "23", giving "123". A non-hex escape such as "\." appends '.'
  // literally. A backslash as the last character is left unconsumed and ends the name.
  std::string ReadName() {
    std::string out;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\\' && pos_ + 1 < s_.size()) {
        ++pos_;
        // Hex escape: up to six digits and one optional space.
        size_t start = pos_;
        char32_t cp = 0;
        while (pos_ < s_.size() && pos_ - start < 6 && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
          char h = s_[pos_];
          // Turns one hex digit into its value. Letters are lower-cased first, so 'B' and 'b' both
          // give 11.
          cp = cp * 16 + (h <= '9' ? h - '0' : (AsciiLower(h) - 'a' + 10));
          ++pos_;
        }
        if (pos_ > start) {
          if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
          // A zero code point is replaced by U+FFFD.
          AppendUtf8(out, cp == 0 ? 0xFFFD : cp);
        } else {
          out.push_back(s_[pos_++]);
        }
        continue;
      }
      if (!IsNameChar(c)) break;
      out.push_back(c);
      ++pos_;
    }
    return out;
  }

  // Stops without consuming at whitespace, a combinator or a comma, and fails if no simple
  // selector was read.
  bool ParseCompound(CompoundSelector& out, bool& pseudoElement) {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (IsAsciiSpace(c) || c == '>' || c == '+' || c == '~' || c == ',') break;
      // A type or universal selector only comes first.
      if ((c == '*' || IsNameChar(c)) && !out.parts.empty()) return false;
      SimpleSelector simple;
      if (!ParseSimple(simple, pseudoElement)) return false;
      out.parts.push_back(std::move(simple));
    }
    return !out.parts.empty();
  }

  // The attribute name is lower-cased. A quoted value is taken verbatim up to the next matching
  // quote, and escapes inside it are not decoded. An unquoted value is read as a name. A trailing
  // 'i' flag sets ignoreCase, and 's' is accepted with no effect.
  bool ParseAttribute(SimpleSelector& out) {
    ++pos_;  // '['
    SkipSpace();
    out.kind = SimpleSelector::Kind::Attribute;
    out.name = AsciiLowerCopy(ReadName());
    if (out.name.empty()) return false;
    SkipSpace();
    if (pos_ >= s_.size()) return false;
    if (s_[pos_] == ']') {
      ++pos_;
      out.op = SimpleSelector::AttrOp::Exists;
      return true;
    }
    char c = s_[pos_];
    if (c == '=') {
      out.op = SimpleSelector::AttrOp::Equals;
      ++pos_;
    } else if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '=') {
      switch (c) {
        case '~': out.op = SimpleSelector::AttrOp::Includes; break;
        case '|': out.op = SimpleSelector::AttrOp::DashMatch; break;
        case '^': out.op = SimpleSelector::AttrOp::Prefix; break;
        case '$': out.op = SimpleSelector::AttrOp::Suffix; break;
        case '*': out.op = SimpleSelector::AttrOp::Substring; break;
        default: return false;
      }
      pos_ += 2;
    } else {
      return false;
    }
    SkipSpace();
    if (pos_ >= s_.size()) return false;
    if (s_[pos_] == '"' || s_[pos_] == '\'') {
      char q = s_[pos_++];
      size_t end = s_.find(q, pos_);
      if (end == std::string_view::npos) return false;
      out.value = std::string(s_.substr(pos_, end - pos_));
      pos_ = end + 1;
    } else {
      out.value = ReadName();
      if (out.value.empty()) return false;
    }
    SkipSpace();
    if (pos_ < s_.size() && (s_[pos_] == 'i' || s_[pos_] == 'I')) {
      out.ignoreCase = true;
      ++pos_;
      SkipSpace();
    } else if (pos_ < s_.size() && (s_[pos_] == 's' || s_[pos_] == 'S')) {
      ++pos_;
      SkipSpace();
    }
    if (pos_ >= s_.size() || s_[pos_] != ']') return false;
    ++pos_;
    return true;
  }

  // Counts nesting, so the inside of ":not(:nth-child(2))" is ":nth-child(2)". If no matching ')'
  // exists, it returns an empty view with pos_ at the end, which makes ParseNth and ParseSimple
  // fail.
  std::string_view ReadParenthesised() {
    // pos_ is just past '('. Returns the inside, pos_ past ')'.
    size_t start = pos_;
    int depth = 1;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) break;
      ++pos_;
    }
    if (pos_ >= s_.size()) return {};
    std::string_view inside = s_.substr(start, pos_ - start);
    ++pos_;
    return inside;
  }

  // Lower-cases the text and removes all whitespace, so " 2n + 1 " becomes "2n+1". The part before
  // 'n' gives a, with empty or "+" meaning 1 and "-" meaning -1. The part after 'n' must be empty
  // or start with a sign. For example, "-n+3" gives a=-1, b=3, and "5" gives a=0, b=5.
  static bool ParseNth(std::string_view text, int& a, int& b) {
    std::string t = AsciiLowerCopy(TrimAsciiSpace(text));
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return IsAsciiSpace(c); }), t.end());
    if (t == "odd") {
      a = 2;
      b = 1;
      return true;
    }
    if (t == "even") {
      a = 2;
      b = 0;
      return true;
    }
    auto parseInt = [](std::string_view s, int& v) {
      if (s.empty()) return false;
      size_t i = 0;
      bool neg = false;
      if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        i = 1;
      }
      if (i >= s.size()) return false;
      long long x = 0;
      for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        // Each step clamps at 1000000, so long digit strings such as "99999999" cannot overflow
        // and become 1000000.
        x = std::min<long long>(x * 10 + (s[i] - '0'), 1000000);
      }
      v = static_cast<int>(neg ? -x : x);
      return true;
    };
    size_t n = t.find('n');
    if (n == std::string::npos) {
      a = 0;
      return parseInt(t, b);
    }
    std::string_view as = std::string_view(t).substr(0, n);
    if (as.empty() || as == "+") a = 1;
    else if (as == "-") a = -1;
    else if (!parseInt(as, a)) return false;
    std::string_view bs = std::string_view(t).substr(n + 1);
    if (bs.empty()) {
      b = 0;
      return true;
    }
    // Rejects forms like "2n3". The sign stays in bs, so parseInt applies it.
    if (bs[0] != '+' && bs[0] != '-') return false;
    return parseInt(bs, b);
  }

  bool ParsePseudo(SimpleSelector& out, bool& pseudoElement) {
    ++pos_;  // ':'
    out.kind = SimpleSelector::Kind::Pseudo;
    // After "::", any name is accepted and any parenthesised argument is skipped, and the selector
    // becomes a pseudo-element.
    if (pos_ < s_.size() && s_[pos_] == ':') {
      ++pos_;
      std::string name = ReadName();
      if (name.empty()) return false;
      if (pos_ < s_.size() && s_[pos_] == '(') {
        ++pos_;
        ReadParenthesised();
      }
      out.pseudo = PseudoClass::Never;
      pseudoElement = true;
      return true;
    }
    std::string name = AsciiLowerCopy(ReadName());
    // These single-colon names are treated as pseudo-elements.
    if (name == "before" || name == "after" || name == "first-line" || name == "first-letter") {
      out.pseudo = PseudoClass::Never;
      pseudoElement = true;
      return true;
    }
    struct Plain {
      std::string_view name;
      PseudoClass pseudo;
    };
    static constexpr Plain kPlain[] = {
        {"hover", PseudoClass::Hover},           {"active", PseudoClass::Active},
        {"focus", PseudoClass::Focus},           {"link", PseudoClass::Link},
        {"visited", PseudoClass::Visited},       {"first-child", PseudoClass::FirstChild},
        {"last-child", PseudoClass::LastChild},  {"only-child", PseudoClass::OnlyChild},
        {"first-of-type", PseudoClass::FirstOfType}, {"last-of-type", PseudoClass::LastOfType},
        {"empty", PseudoClass::Empty},           {"root", PseudoClass::Root},
        {"checked", PseudoClass::Checked},       {"disabled", PseudoClass::Disabled},
        {"enabled", PseudoClass::Enabled}};
    // Plain pseudo-classes take no argument. A '(' after one, as in ":hover(", is left unconsumed
    // and then fails in ParseCompound.
    for (const Plain& p : kPlain) {
      if (p.name == name) {
        out.pseudo = p.pseudo;
        return true;
      }
    }
    // Only functional pseudo-classes remain here, and they require '('. An unknown name fails
    // either here or at the final return.
    if (pos_ >= s_.size() || s_[pos_] != '(') return false;
    ++pos_;
    std::string_view inside = ReadParenthesised();
    if (name == "nth-child" || name == "nth-last-child") {
      out.pseudo = name == "nth-child" ? PseudoClass::NthChild : PseudoClass::NthLastChild;
      return ParseNth(inside, out.a, out.b);
    }
    // Takes exactly one simple selector, parsed by a fresh parser over the inner text.
    // ":not(.a.b)" fails the AtEnd check, and a pseudo-element inside is rejected. Nested :not is
    // accepted, because ParseSimple reaches ParsePseudo again.
    if (name == "not") {
      out.pseudo = PseudoClass::Not;
      SelectorParser inner(inside);
      inner.SkipSpace();
      SimpleSelector negated;
      bool innerPseudoElement = false;
      if (!inner.ParseSimple(negated, innerPseudoElement) || innerPseudoElement) return false;
      if (!inner.AtEnd()) return false;
      out.negated.push_back(std::move(negated));
      return true;
    }
    return false;
  }

  // Ids add to a. Classes, attributes and pseudo-classes add to b. Types and pseudo-elements add
  // to c, and universal adds nothing. A :not adds its argument's weight instead of its own, so
  // ":not(#x)" adds 1 to a, and ":not(:hover)" still sets the hover flag.
  static void Count(const SimpleSelector& s, Specificity& a, Specificity& b, Specificity& c, bool& hover) {
    switch (s.kind) {
      case SimpleSelector::Kind::Id: ++a; break;
      case SimpleSelector::Kind::Class:
      case SimpleSelector::Kind::Attribute: ++b; break;
      case SimpleSelector::Kind::Type: ++c; break;
      case SimpleSelector::Kind::Universal: break;
      case SimpleSelector::Kind::Pseudo:
        if (s.pseudo == PseudoClass::Hover) hover = true;
        if (s.pseudo == PseudoClass::Never) ++c;
        else if (s.pseudo == PseudoClass::Not) {
          for (const SimpleSelector& n : s.negated) Count(n, a, b, c, hover);
        } else ++b;
        break;
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// Ignores commas inside parentheses, brackets and quotes, and inside quotes a backslash skips the
// next character. Unmatched closers never push the depth below zero. At least one piece is always
// returned, so "" or "a," yields an empty piece that fails to parse and rejects the whole list.
std::vector<std::string_view> SplitTopLevelCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  int depth = 0;
  char quote = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '(' || c == '[') ++depth;
    else if ((c == ')' || c == ']') && depth > 0) --depth;
    else if (c == ',' && depth == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

// A missing attribute never matches, not even for Exists. With ignoreCase, both sides are ASCII
// lower-cased before comparing.
bool AttributeMatches(const SimpleSelector& s, const Node* e) {
  const std::string* value = e->FindAttribute(s.name);
  if (!value) return false;
  std::string have = s.ignoreCase ? AsciiLowerCopy(*value) : *value;
  std::string want = s.ignoreCase ? AsciiLowerCopy(s.value) : s.value;
  switch (s.op) {
    case SimpleSelector::AttrOp::Exists: return true;
    case SimpleSelector::AttrOp::Equals: return have == want;
    case SimpleSelector::AttrOp::Includes: {
      // An empty wanted value never matches a whitespace token.
      if (want.empty()) return false;
      size_t i = 0;
      while (i < have.size()) {
        while (i < have.size() && IsAsciiSpace(have[i])) ++i;
        size_t start = i;
        while (i < have.size() && !IsAsciiSpace(have[i])) ++i;
        // Example: have "a bc" and want "bc" splits into the tokens "a" and "bc", and the second
        // token matches exactly.
        if (have.compare(start, i - start, want) == 0 && i - start == want.size()) return true;
      }
      return false;
    }
    case SimpleSelector::AttrOp::DashMatch:
      // Matches the value itself or the value followed by '-', so "en" matches both "en" and
      // "en-US".
      return have == want || (have.size() > want.size() && have.compare(0, want.size(), want) == 0 &&
                              have[want.size()] == '-');
    case SimpleSelector::AttrOp::Prefix:
      return !want.empty() && have.compare(0, want.size(), want) == 0;
    case SimpleSelector::AttrOp::Suffix:
      return !want.empty() && have.size() >= want.size() &&
             have.compare(have.size() - want.size(), want.size(), want) == 0;
    case SimpleSelector::AttrOp::Substring:
      return !want.empty() && have.find(want) != std::string::npos;
  }
  return false;
}

// Example: a=2, b=1, index 5 gives diff 4, which divides evenly into n=2 and matches. With a=-1,
// b=3, index 2 gives n=1 and matches, but index 4 gives n=-1 and fails, so only the first three
// children match.
bool NthMatches(int a, int b, int index) {
  // index is 1-based; is there n >= 0 with a*n + b == index?
  if (a == 0) return index == b;
  int diff = index - b;
  if (diff % a != 0) return false;
  return diff / a >= 0;
}

bool IsFormControl(const Node* e) {
  return e->Is("input") || e->Is("button") || e->Is("select") || e->Is("textarea") || e->Is("option");
}

bool PseudoMatches(const SimpleSelector& s, const Node* e) {
  switch (s.pseudo) {
    // These three read state flags kept on the node itself.
    case PseudoClass::Hover: return e->hovered;
    case PseudoClass::Active: return e->active;
    case PseudoClass::Focus: return e->focused;
    case PseudoClass::Link: return (e->Is("a") || e->Is("area")) && e->HasAttribute("href");
    case PseudoClass::Visited: return false;
    // Requiring a parent element means an element without one never matches the child
    // pseudo-classes.
    case PseudoClass::FirstChild: return e->PreviousElementSibling() == nullptr && e->ParentElement();
    case PseudoClass::LastChild: return e->NextElementSibling() == nullptr && e->ParentElement();
    case PseudoClass::OnlyChild:
      return !e->PreviousElementSibling() && !e->NextElementSibling() && e->ParentElement();
    case PseudoClass::NthChild: {
      int index = 1;
      // Index is 1-based and counts only element siblings, so text nodes do not shift it.
      for (const Node* p = e->PreviousElementSibling(); p; p = p->PreviousElementSibling()) ++index;
      return NthMatches(s.a, s.b, index);
    }
    case PseudoClass::NthLastChild: {
      int index = 1;
      for (const Node* p = e->NextElementSibling(); p; p = p->NextElementSibling()) ++index;
      return NthMatches(s.a, s.b, index);
    }
    case PseudoClass::FirstOfType:
      // Compares tags against earlier element siblings and, unlike :first-child, needs no parent
      // element.
      for (const Node* p = e->PreviousElementSibling(); p; p = p->PreviousElementSibling()) {
        if (p->tag() == e->tag()) return false;
      }
      return true;
    case PseudoClass::LastOfType:
      for (const Node* p = e->NextElementSibling(); p; p = p->NextElementSibling()) {
        if (p->tag() == e->tag()) return false;
      }
      return true;
    case PseudoClass::Empty:
      // Comments and empty text nodes do not stop an element from counting as empty.
      for (const Node* c = e->firstChild(); c; c = c->nextSibling()) {
        if (c->IsElement() || (c->IsText() && !c->data().empty())) return false;
      }
      return true;
    case PseudoClass::Root: return e->parent() && e->parent()->type() == NodeType::Document;
    case PseudoClass::Checked:
      // Only the presence of the attribute is checked, whatever its value.
      return (e->Is("input") && e->HasAttribute("checked")) || (e->Is("option") && e->HasAttribute("selected"));
    case PseudoClass::Disabled: return IsFormControl(e) && e->HasAttribute("disabled");
    case PseudoClass::Enabled: return IsFormControl(e) && !e->HasAttribute("disabled");
    // Tests each negated selector the same way CompoundMatches does, and any single match makes
    // :not fail.
    case PseudoClass::Not: {
      for (const SimpleSelector& n : s.negated) {
        bool m;
        switch (n.kind) {
          case SimpleSelector::Kind::Type: m = e->tag() == n.name; break;
          case SimpleSelector::Kind::Universal: m = true; break;
          case SimpleSelector::Kind::Id: m = e->idAttribute() == n.name; break;
          case SimpleSelector::Kind::Class: m = e->HasClass(n.name); break;
          case SimpleSelector::Kind::Attribute: m = AttributeMatches(n, e); break;
          case SimpleSelector::Kind::Pseudo: m = PseudoMatches(n, e); break;
          default: m = false;
        }
        if (m) return false;
      }
      return true;
    }
    case PseudoClass::Never: return false;
  }
  return false;
}

// Every part must hold. Parts are tested in written order, and the first failing part stops the
// check.
bool CompoundMatches(const CompoundSelector& compound, const Node* e) {
  for (const SimpleSelector& s : compound.parts) {
    switch (s.kind) {
      case SimpleSelector::Kind::Type:
        if (e->tag() != s.name) return false;
        break;
      case SimpleSelector::Kind::Universal: break;
      case SimpleSelector::Kind::Id:
        if (e->idAttribute() != s.name) return false;
        break;
      case SimpleSelector::Kind::Class:
        if (!e->HasClass(s.name)) return false;
        break;
      case SimpleSelector::Kind::Attribute:
        if (!AttributeMatches(s, e)) return false;
        break;
      case SimpleSelector::Kind::Pseudo:
        if (!PseudoMatches(s, e)) return false;
        break;
    }
  }
  return true;
}

// Right-to-left matching with backtracking over ancestors and siblings. The
// budget keeps pathological selectors on deep trees from taking forever: a
// match not found within it counts as no match.
bool MatchFrom(const ComplexSelector& s, int index, const Node* e, int& budget) {
  // Every call spends one unit before matching, so the total work of one Matches call is capped no
  // matter how much backtracking happens.
  if (--budget < 0) return false;
  if (!CompoundMatches(s.compounds[index], e)) return false;
  if (index == 0) return true;
  // combinators[index-1] joins compounds[index-1] to compounds[index], and the next match moves
  // one compound to the left.
  switch (s.combinators[index - 1]) {
    case Combinator::Descendant:
      // Tries every ancestor, nearest first, backtracking when a deeper match fails. For "div p
      // span", each div ancestor of a matching p is tried in turn.
      for (const Node* p = e->ParentElement(); p; p = p->ParentElement()) {
        if (MatchFrom(s, index - 1, p, budget)) return true;
        // Once the budget is spent, every deeper call fails, so further ancestors are not tried.
        if (budget < 0) return false;
      }
      return false;
    // Child and next-sibling each have only one candidate, so there is nothing to backtrack over.
    case Combinator::Child: {
      const Node* p = e->ParentElement();
      return p && MatchFrom(s, index - 1, p, budget);
    }
    case Combinator::NextSibling: {
      const Node* p = e->PreviousElementSibling();
      return p && MatchFrom(s, index - 1, p, budget);
    }
    case Combinator::SubsequentSibling:
      for (const Node* p = e->PreviousElementSibling(); p; p = p->PreviousElementSibling()) {
        if (MatchFrom(s, index - 1, p, budget)) return true;
        if (budget < 0) return false;
      }
      return false;
  }
  return false;
}

}  // namespace

// Builds into a local vector and assigns to out only when every piece parses with nothing but
// whitespace left over, so out is unchanged after a failure.
bool ParseSelectorList(std::string_view text, std::vector<ComplexSelector>& out) {
  std::vector<ComplexSelector> result;
  for (std::string_view part : SplitTopLevelCommas(text)) {
    SelectorParser parser(part);
    ComplexSelector selector;
    if (!parser.ParseComplex(selector) || !parser.AtEnd()) return false;
    result.push_back(std::move(selector));
  }
  out = std::move(result);
  return true;
}

bool Matches(const ComplexSelector& selector, const Node* element) {
  // Null elements, non-elements, pseudo-element selectors and empty selectors all give false
  // before any matching work.
  if (!element || !element->IsElement() || selector.neverMatches || selector.compounds.empty()) return false;
  // A fresh budget of 20000 steps per call. If the search runs out, the result is no match.
  int budget = 20000;
  return MatchFrom(selector, static_cast<int>(selector.compounds.size()) - 1, element, budget);
}

// Returns at the first selector that matches, and an empty list gives false.
bool MatchesAny(const std::vector<ComplexSelector>& selectors, const Node* element) {
  for (const ComplexSelector& s : selectors) {
    if (Matches(s, element)) return true;
  }
  return false;
}

Node* QuerySelector(const Node* scope, const std::vector<ComplexSelector>& selectors) {
  // Starts from the first child, so the scope itself is never a result. NextInPreOrder keeps the
  // walk inside the scope, and non-element nodes are skipped.
  for (Node* n = scope->firstChild(); n; n = NextInPreOrder(n, scope)) {
    if (n->IsElement() && MatchesAny(selectors, n)) return n;
  }
  return nullptr;
}

std::vector<Node*> QuerySelectorAll(const Node* scope, const std::vector<ComplexSelector>& selectors) {
  std::vector<Node*> out;
  // Uses the same walk as QuerySelector, so results come in document order and each element
  // appears at most once.
  for (Node* n = scope->firstChild(); n; n = NextInPreOrder(n, scope)) {
    if (n->IsElement() && MatchesAny(selectors, n)) out.push_back(n);
  }
  return out;
}

}  // namespace wke
