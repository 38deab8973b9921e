/*
 * Turns CSS text into a StyleSheet of rules, imports and media conditions, and turns declaration
 * blocks into longhand declarations. ParseStyleSheet strips comments once, then ParseRules walks
 * the text with a Reader, splitting it into at-rules and qualified rules. Each rule's block goes
 * through ParseDeclarations, which splits it into name/value items and hands each to
 * ExpandProperty to turn shorthands into longhands. Media blocks push a MediaCondition into the
 * sheet, and the rules inside store its index, which MediaCondition::Matches later tests against a
 * viewport size.
 */
#include "platform/web_engine/css_parser.h"

#include <algorithm>

#include "platform/web_engine/css_values.h"
#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

// Comments go first; strings are kept as they are, so "/*" inside a string
// is no comment.
std::string RemoveComments(std::string_view css) {
  std::string out;
  out.reserve(css.size());
  // Nonzero while inside a string, holding the quote character that will close it; a newline also
  // ends the string.
  char quote = 0;
  for (size_t i = 0; i < css.size(); ++i) {
    char c = css[i];
    if (quote) {
      out.push_back(c);
      // An escaped character is copied along with its backslash, so an escaped quote does not end
      // the string.
      if (c == '\\' && i + 1 < css.size()) out.push_back(css[++i]);
      else if (c == quote || c == '\n') quote = 0;
      continue;
    }
    if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      size_t end = css.find("*/", i + 2);
      // A comment that is never closed drops everything after it.
      if (end == std::string_view::npos) break;
      i = end + 1;
      out.push_back(' ');
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    out.push_back(c);
  }
  return out;
}

// A cursor over a string_view; each reader stops before the character it ends on, except
// ReadBlock, which consumes the closing brace.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return s_[pos_]; }
  void Skip() { ++pos_; }

  // Skips whitespace and the HTML comment markers "<!--" and "-->", which may appear around style
  // sheet text.
  void SkipSpaceAndMarkers() {
    while (pos_ < s_.size()) {
      if (IsAsciiSpace(s_[pos_])) {
        ++pos_;
      } else if (s_.compare(pos_, 4, "<!--") == 0) {
        pos_ += 4;
      } else if (s_.compare(pos_, 3, "-->") == 0) {
        pos_ += 3;
      } else {
        break;
      }
    }
  }

  // Text up to '{' or ';' (or '}' when `stopAtClose`) outside strings and
  // brackets; the stop character is not consumed.
  std::string_view ReadPrelude(bool stopAtSemicolon) {
    size_t start = pos_;
    int depth = 0;
    char quote = 0;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (quote) {
        // The character after a backslash is skipped, so it can neither close the string nor end
        // the prelude.
        if (c == '\\') ++pos_;
        else if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '(' || c == '[') {
        ++depth;
      } else if ((c == ')' || c == ']') && depth > 0) {
        --depth;
      } else if (depth == 0 && (c == '{' || (stopAtSemicolon && c == ';'))) {
        break;
      }
      ++pos_;
    }
    // The min guards the case where a backslash at the very end moved pos_ past the end.
    return s_.substr(start, std::min(pos_, s_.size()) - start);
  }

  // At '{': the block's inside; afterwards past its '}' (or at the end
  // when the block is never closed).
  std::string_view ReadBlock() {
    ++pos_;
    size_t start = pos_;
    // Starts at 1 for the opening brace; nested blocks raise it, and only the brace that brings it
    // back to 0 ends the block.
    int depth = 1;
    char quote = 0;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (quote) {
        if (c == '\\') ++pos_;
        else if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '{') {
        ++depth;
      } else if (c == '}') {
        if (--depth == 0) {
          std::string_view inside = s_.substr(start, pos_ - start);
          ++pos_;
          return inside;
        }
      }
      ++pos_;
    }
    return s_.substr(start);
  }

  // Reads an ASCII identifier and returns it lowercased, so at-rule names compare
  // case-insensitively.
  std::string ReadIdent() {
    std::string out;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
        break;
      out.push_back(AsciiLower(c));
      ++pos_;
    }
    return out;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

// Gets the address of an @import prelude; for example, url("a.css") screen gives "a.css", and
// 'b.css' print gives "b.css".
std::string ImportAddress(std::string_view prelude) {
  std::string_view p = TrimAsciiSpace(prelude);
  if (p.size() > 4 && EqualsIgnoringCase(p.substr(0, 4), "url(")) {
    size_t close = p.find(')');
    // A url( with no closing parenthesis yields an empty address, which the caller ignores.
    if (close == std::string_view::npos) return {};
    p = TrimAsciiSpace(p.substr(4, close - 4));
  } else {
    // `url` forms aside, the address is the first (quoted) word.
    auto parts = SplitSpaces(p);
    if (parts.empty()) return {};
    p = parts[0];
  }
  if (p.size() >= 2 && (p.front() == '"' || p.front() == '\'') && p.back() == p.front())
    p = p.substr(1, p.size() - 2);
  return std::string(p);
}

// Parses rules into `sheet`; `media` is the index of the media condition of the enclosing block,
// or -1 at top level, and `nesting` counts the @media levels already entered.
void ParseRules(std::string_view css, int media, StyleSheet& sheet, int nesting) {
  Reader r(css);
  while (true) {
    r.SkipSpaceAndMarkers();
    if (r.AtEnd()) break;
    char c = r.Peek();
    // Stray closing braces and semicolons at this level are skipped one character at a time.
    if (c == '}' || c == ';') {
      r.Skip();
      continue;
    }
    if (c == '@') {
      r.Skip();
      std::string name = r.ReadIdent();
      std::string_view prelude = r.ReadPrelude(true);
      // An at-rule that ends at ';' or at the end of the text has no block and is a statement.
      if (r.AtEnd() || r.Peek() == ';') {
        if (!r.AtEnd()) r.Skip();
        // An @import is kept only while no style rule has been added yet; later ones are dropped.
        if (name == "import" && sheet.rules.empty()) {
          std::string address = ImportAddress(prelude);
          if (!address.empty()) sheet.imports.push_back(address);
        }
        continue;
      }
      std::string_view block = r.ReadBlock();
      // Only @media blocks are read, and only to eight levels deep; any other at-rule's block, and
      // deeper media blocks, are skipped along with their rules.
      if (name == "media" && nesting < 8) {
        // The index this condition will have; rules inside the block store it, so the innermost
        // enclosing condition is the one recorded.
        int index = static_cast<int>(sheet.media.size());
        sheet.media.push_back(ParseMediaCondition(prelude));
        ParseRules(block, index, sheet, nesting + 1);
      }
      continue;
    }
    std::string_view prelude = r.ReadPrelude(false);
    // A prelude that reaches the end without a block is dropped.
    if (r.AtEnd()) break;
    std::string_view block = r.ReadBlock();
    StyleRule rule;
    // A rule whose selector list does not parse is skipped as a whole, but its block has already
    // been consumed, so parsing carries on after it.
    if (!ParseSelectorList(TrimAsciiSpace(prelude), rule.selectors)) continue;
    rule.declarations = ParseDeclarations(block);
    if (rule.declarations.empty()) continue;
    rule.media = media;
    sheet.rules.push_back(std::move(rule));
  }
}

void Push(std::vector<Declaration>& out, Prop prop, std::string_view value, bool important) {
  out.push_back(Declaration{prop, std::string(value), important});
}

// The CSS-wide keywords, which shorthands pass unchanged to each of their longhands.
bool IsWideKeyword(std::string_view v) {
  return EqualsIgnoringCase(v, "inherit") || EqualsIgnoringCase(v, "initial") || EqualsIgnoringCase(v, "unset");
}

// margin: 1 to 4 values for top, right, bottom, left.
bool FourSides(std::string_view value, const Prop (&props)[4], bool important, std::vector<Declaration>& out) {
  // One value sets all four sides, two give top/bottom and right/left, and three give top,
  // right/left and bottom; for example, "1px 2px" gives 1px, 2px, 1px, 2px.
  std::vector<std::string_view> v = SplitSpaces(value);
  // Five or more values reject the whole declaration, and nothing is pushed.
  if (v.empty() || v.size() > 4) return false;
  std::string_view top = v[0];
  std::string_view right = v.size() > 1 ? v[1] : top;
  std::string_view bottom = v.size() > 2 ? v[2] : top;
  std::string_view left = v.size() > 3 ? v[3] : right;
  Push(out, props[0], top, important);
  Push(out, props[1], right, important);
  Push(out, props[2], bottom, important);
  Push(out, props[3], left, important);
  return true;
}

constexpr Prop kMargins[4] = {Prop::MarginTop, Prop::MarginRight, Prop::MarginBottom, Prop::MarginLeft};
constexpr Prop kPaddings[4] = {Prop::PaddingTop, Prop::PaddingRight, Prop::PaddingBottom, Prop::PaddingLeft};
constexpr Prop kBorderWidths[4] = {Prop::BorderTopWidth, Prop::BorderRightWidth, Prop::BorderBottomWidth,
                                   Prop::BorderLeftWidth};
constexpr Prop kBorderStyles[4] = {Prop::BorderTopStyle, Prop::BorderRightStyle, Prop::BorderBottomStyle,
                                   Prop::BorderLeftStyle};
constexpr Prop kBorderColors[4] = {Prop::BorderTopColor, Prop::BorderRightColor, Prop::BorderBottomColor,
                                   Prop::BorderLeftColor};

// border, border-top ...: width, style and colour in any order; the parts
// not given go back to their initial values.
bool BorderShorthand(std::string_view value, std::initializer_list<int> sides, bool important,
                     std::vector<Declaration>& out) {
  // These defaults are the values given to any part the shorthand leaves out.
  std::string width = "medium", style = "none", color = "currentcolor";
  if (IsWideKeyword(value)) {
    width = style = color = std::string(value);
  } else {
    bool haveWidth = false, haveStyle = false, haveColor = false;
    // Each part is tried as a style, then a width, then a colour, each kind at most once; for
    // example, "1px solid red" fills all three, while "solid dashed" fails because the second
    // style matches no kind left.
    for (std::string_view part : SplitSpaces(value)) {
      Color c;
      if (!haveStyle && IsBorderStyleKeyword(part)) {
        style = AsciiLowerCopy(part);
        haveStyle = true;
      } else if (!haveWidth && IsBorderWidth(part)) {
        width = std::string(part);
        haveWidth = true;
      } else if (!haveColor && (ParseColor(part, c) || EqualsIgnoringCase(part, "currentcolor"))) {
        color = std::string(part);
        haveColor = true;
      } else {
        return false;
      }
    }
  }
  // Side indices run 0 to 3 for top, right, bottom and left, matching the order of the kBorder
  // arrays.
  for (int side : sides) {
    Push(out, kBorderWidths[side], width, important);
    Push(out, kBorderStyles[side], style, important);
    Push(out, kBorderColors[side], color, important);
  }
  return true;
}

bool BackgroundShorthand(std::string_view value, bool important, std::vector<Declaration>& out) {
  if (IsWideKeyword(value)) {
    Push(out, Prop::BackgroundColor, value, important);
    return true;
  }
  // Only the colour is kept; it is read from the last comma-separated layer, and the last colour
  // word there wins, falling back to transparent.
  std::vector<std::string_view> layers = SplitCommas(value);
  std::string color = "transparent";
  for (std::string_view part : SplitSpaces(layers.back())) {
    Color c;
    if (ParseColor(part, c) || EqualsIgnoringCase(part, "currentcolor")) color = std::string(part);
  }
  Push(out, Prop::BackgroundColor, color, important);
  return true;
}

bool IsFontSizeWord(std::string_view w) {
  static constexpr std::string_view kWords[] = {"xx-small", "x-small", "small",  "medium",  "large",
                                                "x-large",  "xx-large", "xxx-large", "smaller", "larger"};
  // Accepts an absolute or relative size keyword in any case, or anything ParseLength accepts.
  std::string lower = AsciiLowerCopy(w);
  if (std::find(std::begin(kWords), std::end(kWords), lower) != std::end(kWords)) return true;
  CssLength l;
  return ParseLength(w, l, false);
}

bool FontShorthand(std::string_view value, bool important, std::vector<Declaration>& out) {
  if (IsWideKeyword(value)) {
    for (Prop p : {Prop::FontStyle, Prop::FontWeight, Prop::FontSize, Prop::LineHeight, Prop::FontFamily})
      Push(out, p, value, important);
    return true;
  }
  std::vector<std::string_view> parts = SplitSpaces(value);
  std::string style = "normal", weight = "normal", size, lineHeight = "normal";
  size_t i = 0;
  // The leading words before the size set style, weight, or (ignored) variant and stretch in any
  // order; the first other word is taken as the size.
  for (; i < parts.size(); ++i) {
    std::string w = AsciiLowerCopy(parts[i]);
    if (w == "italic" || w == "oblique") {
      style = w;
    } else if (w == "bold" || w == "bolder" || w == "lighter" ||
               (w.size() == 3 && w[0] >= '1' && w[0] <= '9' && w.substr(1) == "00")) {
      weight = w;
    } else if (w == "normal" || w == "small-caps" || w.find("condensed") != std::string::npos ||
               w.find("expanded") != std::string::npos) {
      // variant and stretch: not drawn
    } else {
      break;
    }
  }
  if (i >= parts.size()) return false;  // no size: system fonts and nonsense alike
  std::string_view sizePart = parts[i++];
  size_t slash = sizePart.find('/');
  // The line height may be joined to the size or separated by spaces; "12px/1.5", "12px/ 1.5" and
  // "12px / 1.5" all give size 12px and line height 1.5.
  if (slash != std::string_view::npos) {
    size = std::string(sizePart.substr(0, slash));
    lineHeight = std::string(sizePart.substr(slash + 1));
    if (lineHeight.empty() && i < parts.size()) lineHeight = std::string(parts[i++]);
  } else {
    size = std::string(sizePart);
    if (i < parts.size() && parts[i].front() == '/') {
      std::string_view lh = parts[i++].substr(1);
      if (lh.empty() && i < parts.size()) lh = parts[i++];
      lineHeight = std::string(lh);
    }
  }
  // The size is checked only now, after the line height has been split off.
  if (!IsFontSizeWord(size)) return false;
  if (i >= parts.size()) return false;  // a family is required
  // The family is everything from the first remaining word to the end, located by its offset
  // within value, so "Arial, sans-serif" keeps its comma and spacing.
  size_t familyStart = parts[i].data() - value.data();
  std::string family(TrimAsciiSpace(value.substr(familyStart)));
  Push(out, Prop::FontStyle, style, important);
  Push(out, Prop::FontWeight, weight, important);
  Push(out, Prop::FontSize, size, important);
  Push(out, Prop::LineHeight, lineHeight, important);
  Push(out, Prop::FontFamily, family, important);
  return true;
}

bool ListStyleShorthand(std::string_view value, bool important, std::vector<Declaration>& out) {
  if (IsWideKeyword(value)) {
    Push(out, Prop::ListStyleType, value, important);
    Push(out, Prop::ListStylePosition, value, important);
    return true;
  }
  std::string type = "disc", position = "outside";
  // Any "none" makes the type none, whichever order it comes in; for example, "none inside" gives
  // none and inside.
  int nones = 0;
  for (std::string_view part : SplitSpaces(value)) {
    std::string w = AsciiLowerCopy(part);
    if (w == "inside" || w == "outside") position = w;
    else if (w == "none") ++nones;
    else if (w.rfind("url(", 0) == 0) {
      // images are not drawn
    } else type = w;
  }
  if (nones > 0) type = "none";
  Push(out, Prop::ListStyleType, type, important);
  Push(out, Prop::ListStylePosition, position, important);
  return true;
}

bool TextDecorationShorthand(std::string_view value, bool important, std::vector<Declaration>& out) {
  if (IsWideKeyword(value)) {
    Push(out, Prop::TextDecorationLine, value, important);
    return true;
  }
  std::string lines;
  // Line keywords are collected in the order given, and other words such as colours are ignored;
  // for example, "red underline overline" gives "underline overline".
  for (std::string_view part : SplitSpaces(value)) {
    std::string w = AsciiLowerCopy(part);
    if (w == "none" || w == "underline" || w == "overline" || w == "line-through" || w == "blink") {
      if (!lines.empty()) lines.push_back(' ');
      lines += w;
    }
  }
  if (lines.empty()) lines = "none";
  Push(out, Prop::TextDecorationLine, lines, important);
  return true;
}

}  // namespace

// Appends the longhands for one declaration; false when the name is unknown or the value does not
// fit the shorthand, and in that case nothing is appended.
bool ExpandProperty(std::string_view name, std::string_view value, bool important, std::vector<Declaration>& out) {
  std::string n = AsciiLowerCopy(name);
  Prop prop;
  // A longhand is pushed with its value unchecked; validity is left to whoever applies the value.
  if (LookUpLonghand(n, prop)) {
    Push(out, prop, value, important);
    return true;
  }
  if (n == "margin") return FourSides(value, kMargins, important, out);
  if (n == "padding") return FourSides(value, kPaddings, important, out);
  if (n == "border-width") return FourSides(value, kBorderWidths, important, out);
  if (n == "border-style") return FourSides(value, kBorderStyles, important, out);
  if (n == "border-color") return FourSides(value, kBorderColors, important, out);
  if (n == "border") return BorderShorthand(value, {0, 1, 2, 3}, important, out);
  if (n == "border-top") return BorderShorthand(value, {0}, important, out);
  if (n == "border-right") return BorderShorthand(value, {1}, important, out);
  if (n == "border-bottom") return BorderShorthand(value, {2}, important, out);
  if (n == "border-left") return BorderShorthand(value, {3}, important, out);
  if (n == "background") return BackgroundShorthand(value, important, out);
  if (n == "font") return FontShorthand(value, important, out);
  if (n == "list-style") return ListStyleShorthand(value, important, out);
  if (n == "text-decoration") return TextDecorationShorthand(value, important, out);
  if (n == "overflow") {
    std::vector<std::string_view> v = SplitSpaces(value);
    // One value sets both axes, two set x then y, and any other count is rejected.
    if (v.empty() || v.size() > 2) return false;
    Push(out, Prop::OverflowX, v[0], important);
    Push(out, Prop::OverflowY, v.size() > 1 ? v[1] : v[0], important);
    return true;
  }
  return false;
}

// Splits a block on top-level semicolons and expands each name:value item; items without a colon,
// with an empty name or value, or rejected by ExpandProperty are dropped.
std::vector<Declaration> ParseDeclarations(std::string_view css) {
  std::string clean;
  // Comments are stripped here too, since a block can also be parsed on its own without going
  // through ParseStyleSheet.
  if (css.find("/*") != std::string_view::npos) {
    clean = RemoveComments(css);
    css = clean;
  }
  std::vector<Declaration> out;
  size_t start = 0;
  int depth = 0;
  char quote = 0;
  // The loop runs one step past the end and treats that step as ';', so a last item without a
  // semicolon is still emitted.
  for (size_t i = 0; i <= css.size(); ++i) {
    char c = i < css.size() ? css[i] : ';';
    if (quote) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    // Semicolons inside brackets or braces stay part of the value, e.g. inside url(a;b).
    if (c == '(' || c == '{' || c == '[') ++depth;
    if ((c == ')' || c == '}' || c == ']') && depth > 0) --depth;
    if (c != ';' || depth > 0) continue;
    std::string_view item = css.substr(start, i - start);
    start = i + 1;
    // The first colon splits name from value, so colons inside the value are kept.
    size_t colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = TrimAsciiSpace(item.substr(0, colon));
    std::string_view value = TrimAsciiSpace(item.substr(colon + 1));
    bool important = false;
    // The last '!' followed only by "important" (any case and spacing) marks the item important;
    // for example, "red ! important" gives "red", important.
    size_t bang = value.rfind('!');
    if (bang != std::string_view::npos && EqualsIgnoringCase(TrimAsciiSpace(value.substr(bang + 1)), "important")) {
      important = true;
      value = TrimAsciiSpace(value.substr(0, bang));
    }
    if (name.empty() || value.empty()) continue;
    ExpandProperty(name, value, important, out);
  }
  return out;
}

StyleSheet ParseStyleSheet(std::string_view css) {
  StyleSheet sheet;
  std::string clean = RemoveComments(css);
  // Top-level rules get media -1, which is outside the sheet's media list.
  ParseRules(clean, -1, sheet, 0);
  return sheet;
}

MediaCondition ParseMediaCondition(std::string_view text) {
  MediaCondition condition;
  // Each comma-separated part becomes its own query; Matches treats the list as true when any
  // query matches.
  for (std::string_view part : SplitCommas(text)) {
    MediaQuery q;
    std::string lower = AsciiLowerCopy(part);
    std::vector<std::string_view> words = SplitSpaces(lower);
    size_t i = 0;
    if (i < words.size() && words[i] == "only") ++i;
    if (i < words.size() && words[i] == "not") {
      q.negated = true;
      ++i;
    }
    // A leading word not starting with '(' is the media type; only screen and all count as a
    // screen type.
    if (i < words.size() && words[i].front() != '(') {
      q.screenType = words[i] == "screen" || words[i] == "all";
      ++i;
    }
    for (; i < words.size(); ++i) {
      std::string_view w = words[i];
      if (w == "and") continue;
      // Features must be written with no spaces inside the parentheses, so "(min-width:600px)"
      // parses while "(min-width: 600px)" is split into words and marks the query unsupported.
      if (w.size() < 2 || w.front() != '(' || w.back() != ')') {
        q.unsupported = true;
        break;
      }
      std::string_view inside = w.substr(1, w.size() - 2);
      size_t colon = inside.find(':');
      if (colon == std::string_view::npos) {
        // (color), (hover) and such: taken as true.
        continue;
      }
      std::string_view feature = TrimAsciiSpace(inside.substr(0, colon));
      CssLength len;
      if (!ParseLength(inside.substr(colon + 1), len, false) ||
          (len.unit != CssLength::Unit::Px && len.unit != CssLength::Unit::Em && len.unit != CssLength::Unit::Rem)) {
        q.unsupported = true;
        break;
      }
      // Em and rem are taken as 16 px each; for example, (max-width:40em) gives 640.
      float px = len.unit == CssLength::Unit::Px ? len.value : len.value * 16;
      if (feature == "min-width") q.minWidth = px;
      else if (feature == "max-width") q.maxWidth = px;
      else if (feature == "min-height") q.minHeight = px;
      else if (feature == "max-height") q.maxHeight = px;
      else q.unsupported = true;
    }
    condition.queries.push_back(q);
  }
  return condition;
}

bool MediaCondition::Matches(float width, float height) const {
  for (const MediaQuery& q : queries) {
    // Unsupported queries are skipped, so a negated one does not turn true either; a condition
    // with no usable query never matches.
    if (q.unsupported) continue;
    // A negative limit counts as no limit; for example, at width 800, (max-width:600px) fails and
    // "not screen and (max-width:600px)" matches.
    bool m = q.screenType && (q.minWidth < 0 || width >= q.minWidth) && (q.maxWidth < 0 || width <= q.maxWidth) &&
             (q.minHeight < 0 || height >= q.minHeight) && (q.maxHeight < 0 || height <= q.maxHeight);
    if (q.negated) m = !m;
    if (m) return true;
  }
  return false;
}

}  // namespace wke
