/*
 * Turns matched style rules, old presentational attributes and inline style into one ComputedStyle
 * per element. StyleResolver indexes the user-agent sheet and the author sheets into selectors_,
 * filing each selector under an id, class, tag or universal bucket, and rebuilds that index when
 * the sheets or the results of their media conditions change. CollectMatches gathers candidate
 * selectors for an element and sorts the matching rules by origin, specificity and order; Compute
 * lays their declarations out in cascade order and applies font size and colour first, then the
 * rest, through ApplyDeclaration. StyleDocument and StyleSubtree walk elements depth-first,
 * handing each child its parent's computed style.
 */
#include "platform/web_engine/cascade.h"

#include <algorithm>
#include <cmath>

#include "platform/web_engine/utf8.h"

namespace wke {
namespace {

// One default-constructed style shared by all callers: the source for initial and unset values,
// and the parent used when an element has no parent style.
const ComputedStyle& InitialStyle() {
  static const ComputedStyle initial;
  return initial;
}

// Starts from defaults and copies only the inherited properties; every field not listed here, such
// as display, position, box sizes and background, keeps its initial value.
ComputedStyle InheritFrom(const ComputedStyle& parent) {
  ComputedStyle s;
  s.color = parent.color;
  s.fontSize = parent.fontSize;
  s.fontWeight = parent.fontWeight;
  s.italic = parent.italic;
  s.fontFamily = parent.fontFamily;
  s.lineHeightFactor = parent.lineHeightFactor;
  s.lineHeightPx = parent.lineHeightPx;
  s.textAlign = parent.textAlign;
  s.textIndent = parent.textIndent;
  s.whiteSpace = parent.whiteSpace;
  s.listStyleType = parent.listStyleType;
  s.listStyleInside = parent.listStyleInside;
  s.cursor = parent.cursor;
  s.visible = parent.visible;
  // Text decorations are drawn through the descendants' text, and a child
  // cannot take them off.
  s.underline = parent.underline;
  s.lineThrough = parent.lineThrough;
  s.overline = parent.overline;
  return s;
}

// Copies the fields of one property (inherit / initial).
void CopyProp(ComputedStyle& d, const ComputedStyle& s, Prop p) {
  switch (p) {
    case Prop::Display: d.display = s.display; break;
    case Prop::Position: d.position = s.position; break;
    case Prop::Float: d.floating = s.floating; break;
    // Clear has no field in the style, so inherit or initial for it changes nothing.
    case Prop::Clear: break;
    case Prop::Top: d.offset[kTop] = s.offset[kTop]; break;
    case Prop::Right: d.offset[kRight] = s.offset[kRight]; break;
    case Prop::Bottom: d.offset[kBottom] = s.offset[kBottom]; break;
    case Prop::Left: d.offset[kLeft] = s.offset[kLeft]; break;
    case Prop::Width: d.width = s.width; break;
    case Prop::Height: d.height = s.height; break;
    case Prop::MinWidth: d.minWidth = s.minWidth; break;
    case Prop::MaxWidth: d.maxWidth = s.maxWidth; break;
    case Prop::MinHeight: d.minHeight = s.minHeight; break;
    case Prop::MaxHeight: d.maxHeight = s.maxHeight; break;
    case Prop::MarginTop: d.margin[kTop] = s.margin[kTop]; break;
    case Prop::MarginRight: d.margin[kRight] = s.margin[kRight]; break;
    case Prop::MarginBottom: d.margin[kBottom] = s.margin[kBottom]; break;
    case Prop::MarginLeft: d.margin[kLeft] = s.margin[kLeft]; break;
    case Prop::PaddingTop: d.padding[kTop] = s.padding[kTop]; break;
    case Prop::PaddingRight: d.padding[kRight] = s.padding[kRight]; break;
    case Prop::PaddingBottom: d.padding[kBottom] = s.padding[kBottom]; break;
    case Prop::PaddingLeft: d.padding[kLeft] = s.padding[kLeft]; break;
    case Prop::BorderTopWidth: d.borderWidth[kTop] = s.borderWidth[kTop]; break;
    case Prop::BorderRightWidth: d.borderWidth[kRight] = s.borderWidth[kRight]; break;
    case Prop::BorderBottomWidth: d.borderWidth[kBottom] = s.borderWidth[kBottom]; break;
    case Prop::BorderLeftWidth: d.borderWidth[kLeft] = s.borderWidth[kLeft]; break;
    case Prop::BorderTopStyle: d.borderStyle[kTop] = s.borderStyle[kTop]; break;
    case Prop::BorderRightStyle: d.borderStyle[kRight] = s.borderStyle[kRight]; break;
    case Prop::BorderBottomStyle: d.borderStyle[kBottom] = s.borderStyle[kBottom]; break;
    case Prop::BorderLeftStyle: d.borderStyle[kLeft] = s.borderStyle[kLeft]; break;
    // A border colour carries its currentcolor flag with it, so an inherited or reset side is
    // still resolved against this element's colour at the end of Compute.
    case Prop::BorderTopColor:
      d.borderColor[kTop] = s.borderColor[kTop];
      d.borderColorIsCurrent[kTop] = s.borderColorIsCurrent[kTop];
      break;
    case Prop::BorderRightColor:
      d.borderColor[kRight] = s.borderColor[kRight];
      d.borderColorIsCurrent[kRight] = s.borderColorIsCurrent[kRight];
      break;
    case Prop::BorderBottomColor:
      d.borderColor[kBottom] = s.borderColor[kBottom];
      d.borderColorIsCurrent[kBottom] = s.borderColorIsCurrent[kBottom];
      break;
    case Prop::BorderLeftColor:
      d.borderColor[kLeft] = s.borderColor[kLeft];
      d.borderColorIsCurrent[kLeft] = s.borderColorIsCurrent[kLeft];
      break;
    case Prop::BoxSizing: d.boxSizing = s.boxSizing; break;
    case Prop::Color: d.color = s.color; break;
    case Prop::BackgroundColor: d.backgroundColor = s.backgroundColor; break;
    case Prop::FontSize: d.fontSize = s.fontSize; break;
    case Prop::FontWeight: d.fontWeight = s.fontWeight; break;
    case Prop::FontStyle: d.italic = s.italic; break;
    case Prop::FontFamily: d.fontFamily = s.fontFamily; break;
    // Both line-height fields move together, since ApplyLineHeight keeps one of them at -1 when
    // the other holds the value.
    case Prop::LineHeight:
      d.lineHeightFactor = s.lineHeightFactor;
      d.lineHeightPx = s.lineHeightPx;
      break;
    case Prop::TextAlign: d.textAlign = s.textAlign; break;
    case Prop::TextDecorationLine:
      d.underline = s.underline;
      d.lineThrough = s.lineThrough;
      d.overline = s.overline;
      break;
    case Prop::TextIndent: d.textIndent = s.textIndent; break;
    case Prop::WhiteSpace: d.whiteSpace = s.whiteSpace; break;
    case Prop::ListStyleType: d.listStyleType = s.listStyleType; break;
    case Prop::ListStylePosition: d.listStyleInside = s.listStyleInside; break;
    case Prop::OverflowX: d.overflowX = s.overflowX; break;
    case Prop::OverflowY: d.overflowY = s.overflowY; break;
    case Prop::Cursor: d.cursor = s.cursor; break;
    case Prop::Visibility: d.visible = s.visible; break;
    case Prop::VerticalAlign: d.verticalAlign = s.verticalAlign; break;
    // Count names no field; nothing is copied.
    case Prop::Count: break;
  }
}

// Bundles what length parsing needs: the parent style, the viewport size and zoom, and the root
// element's font size for rem units.
struct Resolver {
  const ComputedStyle& parent;
  const StyleEnvironment& env;
  float rootFontSize;

  // A length in device pixels; em against `emBase`. Percentages are kept.
  bool Length(std::string_view v, Len& out, bool allowAuto, bool allowPercent, bool allowNegative,
              float emBase) const {
    CssLength l;
    if (!ParseLength(v, l, allowAuto)) return false;
    float px;
    switch (l.unit) {
      case CssLength::Unit::Auto: out = Len::Auto(); return true;
      case CssLength::Unit::Percent:
        if (!allowPercent || (!allowNegative && l.value < 0)) return false;
        out = Len::Percent(l.value);
        return true;
      // px is scaled by zoom into device pixels, while em and ex use emBase, a font size that is
      // already in device pixels and so is not scaled again: at zoom 1.5, 10px gives 15, and 2em
      // with an emBase of 24 gives 48. vw and vh take a share of the viewport, also in device
      // pixels: 50vw of 1200 is 600.
      case CssLength::Unit::Px: px = l.value * env.zoom; break;
      case CssLength::Unit::Em: px = l.value * emBase; break;
      // ex is taken as half an em.
      case CssLength::Unit::Ex: px = l.value * emBase * 0.5f; break;
      case CssLength::Unit::Rem: px = l.value * rootFontSize; break;
      case CssLength::Unit::Vw: px = l.value * env.viewportWidth / 100; break;
      case CssLength::Unit::Vh: px = l.value * env.viewportHeight / 100; break;
      // Any other unit makes the value fail.
      default: return false;
    }
    // The sign is checked after conversion; on failure out is left unwritten, so the property
    // keeps its previous value.
    if (!allowNegative && px < 0) return false;
    // Clamped to plus or minus 1e6 pixels: 1e9px becomes 1e6.
    out = Len::Px(std::clamp(px, -1e6f, 1e6f));
    return true;
  }
};

// One entry of a keyword-to-enum table; several names may map to one value, and a name absent from
// a table makes the declaration fail.
template <typename E>
struct Keyword {
  std::string_view name;
  E value;
};

template <typename E, size_t N>
bool LookUp(std::string_view v, const Keyword<E> (&table)[N], E& out) {
  for (const auto& k : table) {
    if (k.name == v) {
      out = k.value;
      return true;
    }
  }
  return false;
}

// Display values without a layout of their own fall back to a supported one: flex, grid and the
// table groups lay out as blocks, their inline forms as inline blocks, column elements are not
// shown, and contents becomes inline.
constexpr Keyword<Display> kDisplays[] = {
    {"none", Display::None},           {"block", Display::Block},
    {"inline", Display::Inline},       {"inline-block", Display::InlineBlock},
    {"list-item", Display::ListItem},  {"table", Display::Table},
    {"inline-table", Display::InlineBlock}, {"table-row", Display::TableRow},
    {"table-cell", Display::TableCell}, {"table-row-group", Display::Block},
    {"table-header-group", Display::Block}, {"table-footer-group", Display::Block},
    {"table-caption", Display::Block}, {"table-column", Display::None},
    {"table-column-group", Display::None}, {"flex", Display::Block},
    {"grid", Display::Block},          {"inline-flex", Display::InlineBlock},
    {"inline-grid", Display::InlineBlock}, {"contents", Display::Inline},
    {"flow-root", Display::Block},     {"run-in", Display::Block},
    {"-webkit-box", Display::Block},   {"-ms-flexbox", Display::Block},
    {"-webkit-flex", Display::Block},
};
// sticky is laid out as relative.
constexpr Keyword<Position> kPositions[] = {{"static", Position::Static},
                                            {"relative", Position::Relative},
                                            {"absolute", Position::Absolute},
                                            {"fixed", Position::Fixed},
                                            {"sticky", Position::Relative}};
constexpr Keyword<Float> kFloats[] = {{"none", Float::None}, {"left", Float::Left}, {"right", Float::Right}};
// hidden draws nothing, as none does, and the groove, ridge, inset and outset styles draw as
// solid.
constexpr Keyword<BorderStyle> kBorderStyles[] = {
    {"none", BorderStyle::None},   {"hidden", BorderStyle::None}, {"solid", BorderStyle::Solid},
    {"dashed", BorderStyle::Dashed}, {"dotted", BorderStyle::Dotted}, {"double", BorderStyle::Double},
    {"groove", BorderStyle::Solid}, {"ridge", BorderStyle::Solid}, {"inset", BorderStyle::Solid},
    {"outset", BorderStyle::Solid}};
constexpr Keyword<TextAlign> kTextAligns[] = {
    {"left", TextAlign::Left},     {"right", TextAlign::Right},       {"center", TextAlign::Center},
    {"justify", TextAlign::Justify}, {"start", TextAlign::Left},      {"end", TextAlign::Right},
    {"-webkit-center", TextAlign::Center}, {"-moz-center", TextAlign::Center},
    {"-webkit-left", TextAlign::Left}, {"-webkit-right", TextAlign::Right}};
// break-spaces is treated as pre-wrap.
constexpr Keyword<WhiteSpace> kWhiteSpaces[] = {
    {"normal", WhiteSpace::Normal}, {"nowrap", WhiteSpace::NoWrap}, {"pre", WhiteSpace::Pre},
    {"pre-wrap", WhiteSpace::PreWrap}, {"pre-line", WhiteSpace::PreLine}, {"break-spaces", WhiteSpace::PreWrap}};
// decimal-leading-zero and the latin names map onto the plain decimal and alpha styles.
constexpr Keyword<ListStyleType> kListStyles[] = {
    {"none", ListStyleType::None},           {"disc", ListStyleType::Disc},
    {"circle", ListStyleType::Circle},       {"square", ListStyleType::Square},
    {"decimal", ListStyleType::Decimal},     {"decimal-leading-zero", ListStyleType::Decimal},
    {"lower-alpha", ListStyleType::LowerAlpha}, {"lower-latin", ListStyleType::LowerAlpha},
    {"upper-alpha", ListStyleType::UpperAlpha}, {"upper-latin", ListStyleType::UpperAlpha},
    {"lower-roman", ListStyleType::LowerRoman}, {"upper-roman", ListStyleType::UpperRoman}};
// clip behaves as hidden and overlay as auto.
constexpr Keyword<Overflow> kOverflows[] = {{"visible", Overflow::Visible}, {"hidden", Overflow::Hidden},
                                            {"scroll", Overflow::Scroll},   {"auto", Overflow::Auto},
                                            {"clip", Overflow::Hidden},     {"overlay", Overflow::Auto}};
// hand and progress map onto pointer and wait.
constexpr Keyword<Cursor> kCursors[] = {
    {"auto", Cursor::Auto},     {"default", Cursor::Default}, {"pointer", Cursor::Pointer},
    {"hand", Cursor::Pointer},  {"text", Cursor::Text},       {"move", Cursor::Move},
    {"not-allowed", Cursor::NotAllowed}, {"wait", Cursor::Wait}, {"help", Cursor::Help},
    {"crosshair", Cursor::Crosshair}, {"progress", Cursor::Wait}};
constexpr Keyword<VerticalAlign> kVerticalAligns[] = {
    {"baseline", VerticalAlign::Baseline}, {"middle", VerticalAlign::Middle}, {"top", VerticalAlign::Top},
    {"bottom", VerticalAlign::Bottom},     {"text-top", VerticalAlign::TextTop},
    {"text-bottom", VerticalAlign::TextBottom}, {"sub", VerticalAlign::Sub}, {"super", VerticalAlign::Super}};

// Gives the index into the four-side arrays as the distance from the group's first member; this
// needs each group's members to follow one another in Prop in the same side order as the arrays.
int SideOf(Prop p, Prop first) { return static_cast<int>(p) - static_cast<int>(first); }

// currentcolor takes this element's colour as computed so far, which is right only because Compute
// applies Color before the other properties.
bool ApplyColor(std::string_view v, const ComputedStyle& s, Color& out) {
  if (EqualsIgnoringCase(v, "currentcolor")) {
    out = s.color;
    return true;
  }
  return ParseColor(v, out);
}

bool ApplyFontSize(ComputedStyle& s, const ComputedStyle& parent, std::string_view v, const Resolver& r) {
  struct Size {
    std::string_view name;
    float px;
  };
  // Absolute keywords in CSS pixels, scaled by zoom as px lengths are: large at zoom 2 gives 36.
  static constexpr Size kSizes[] = {{"xx-small", 9},  {"x-small", 10}, {"small", 13},    {"medium", 16},
                                    {"large", 18},    {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
  for (const Size& size : kSizes) {
    if (size.name == v) {
      s.fontSize = size.px * r.env.zoom;
      return true;
    }
  }
  // The relative keywords step from the parent's size by a factor of 1.2: a parent of 20 gives
  // about 16.7 for smaller and 24 for larger.
  if (v == "smaller") {
    s.fontSize = parent.fontSize / 1.2f;
    return true;
  }
  if (v == "larger") {
    s.fontSize = parent.fontSize * 1.2f;
    return true;
  }
  Len l;
  // em and percentages are measured against the parent's font size, not the element's own: 2em
  // under a 16-pixel parent gives 32.
  if (!r.Length(v, l, false, true, false, parent.fontSize)) return false;
  // The result is clamped to 0 to 2000 pixels.
  s.fontSize = std::clamp(l.Resolve(parent.fontSize), 0.0f, 2000.0f);
  return true;
}

bool ApplyFontWeight(ComputedStyle& s, const ComputedStyle& parent, std::string_view v) {
  // bolder and lighter depend on the parent's weight: a parent of 400 gives 700 for bolder and 100
  // for lighter, a parent of 700 gives 900 and 400.
  if (v == "normal") s.fontWeight = 400;
  else if (v == "bold") s.fontWeight = 700;
  else if (v == "bolder") s.fontWeight = parent.fontWeight < 600 ? 700 : 900;
  else if (v == "lighter") s.fontWeight = parent.fontWeight > 500 ? 400 : 100;
  else {
    float n;
    // Numbers from 1 to 1000 are accepted and truncated: 550.7 becomes 550.
    if (!ParseNumber(v, n) || n < 1 || n > 1000) return false;
    s.fontWeight = static_cast<int>(n);
  }
  return true;
}

bool ApplyLineHeight(ComputedStyle& s, std::string_view v, const Resolver& r) {
  // -1 in both fields stands for normal; a number fills lineHeightFactor and a length fills
  // lineHeightPx, the other field being -1.
  if (v == "normal") {
    s.lineHeightFactor = -1;
    s.lineHeightPx = -1;
    return true;
  }
  float n;
  // A bare number is kept as a factor of the font size rather than turned into pixels, so
  // inheriting it passes on the factor.
  if (ParseNumber(v, n)) {
    if (n < 0) return false;
    s.lineHeightFactor = n;
    s.lineHeightPx = -1;
    return true;
  }
  Len l;
  // Lengths and percentages are measured against this element's own font size, which Compute has
  // already applied.
  if (!r.Length(v, l, false, true, false, s.fontSize)) return false;
  s.lineHeightPx = l.Resolve(s.fontSize);
  s.lineHeightFactor = -1;
  return true;
}

bool ApplyBorderWidth(float& out, std::string_view v, const Resolver& r, float fontSize) {
  // The keyword widths are 1, 3 and 5 CSS pixels, scaled by zoom.
  if (v == "thin") out = 1 * r.env.zoom;
  else if (v == "medium") out = 3 * r.env.zoom;
  else if (v == "thick") out = 5 * r.env.zoom;
  else {
    Len l;
    if (!r.Length(v, l, false, false, false, fontSize)) return false;
    // Percentages are refused for border widths, so l.value is already in device pixels.
    out = l.value;
  }
  // Widths under a pixel but above zero still show one pixel, as browsers do.
  if (out > 0 && out < 1) out = 1;
  // Widths are whole pixels rounded down: 2.7 becomes 2, while 0.4 has already become 1.
  out = std::floor(out);
  return true;
}

}  // namespace

// Parses one declaration's value into s, returning false when the value is not understood; Compute
// ignores that result. The value is trimmed and lower-cased first, so keywords match in any case.
bool ApplyDeclaration(ComputedStyle& s, const ComputedStyle& parent, Prop p, std::string_view rawValue,
                      const StyleEnvironment& env, float rootFontSize) {
  std::string lower = AsciiLowerCopy(TrimAsciiSpace(rawValue));
  std::string_view v = lower;
  // The CSS-wide keywords are handled for every property before any property-specific parsing.
  if (v == "inherit") {
    CopyProp(s, parent, p);
    return true;
  }
  if (v == "initial") {
    CopyProp(s, InitialStyle(), p);
    return true;
  }
  if (v == "unset") {
    // unset acts as inherit for inherited properties and as initial for the rest.
    CopyProp(s, IsInherited(p) ? parent : InitialStyle(), p);
    return true;
  }
  Resolver r{parent, env, rootFontSize};
  switch (p) {
    case Prop::Display: return LookUp(v, kDisplays, s.display);
    case Prop::Position: return LookUp(v, kPositions, s.position);
    case Prop::Float: return LookUp(v, kFloats, s.floating);
    case Prop::Clear: return true;
    case Prop::Top:
    case Prop::Right:
    case Prop::Bottom:
    case Prop::Left:
      // Offsets accept auto, percentages and negative values, with em measured against this
      // element's font size, which Compute set first.
      return r.Length(v, s.offset[SideOf(p, Prop::Top)], true, true, true, s.fontSize);
    case Prop::Width: return r.Length(v, s.width, true, true, false, s.fontSize);
    case Prop::Height: return r.Length(v, s.height, true, true, false, s.fontSize);
    // auto for the minimum sizes is taken as 0 pixels.
    case Prop::MinWidth: return v == "auto" ? (s.minWidth = Len::Px(0), true) : r.Length(v, s.minWidth, false, true, false, s.fontSize);
    case Prop::MinHeight: return v == "auto" ? (s.minHeight = Len::Px(0), true) : r.Length(v, s.minHeight, false, true, false, s.fontSize);
    case Prop::MaxWidth:
      if (v == "none") {
        s.maxWidth = Len::Auto();
        return true;
      }
      return r.Length(v, s.maxWidth, false, true, false, s.fontSize);
    case Prop::MaxHeight:
      if (v == "none") {
        s.maxHeight = Len::Auto();
        return true;
      }
      return r.Length(v, s.maxHeight, false, true, false, s.fontSize);
    case Prop::MarginTop:
    case Prop::MarginRight:
    case Prop::MarginBottom:
    case Prop::MarginLeft:
      // Margins are the only box sides that may be negative or auto; padding refuses both.
      return r.Length(v, s.margin[SideOf(p, Prop::MarginTop)], true, true, true, s.fontSize);
    case Prop::PaddingTop:
    case Prop::PaddingRight:
    case Prop::PaddingBottom:
    case Prop::PaddingLeft:
      return r.Length(v, s.padding[SideOf(p, Prop::PaddingTop)], false, true, false, s.fontSize);
    case Prop::BorderTopWidth:
    case Prop::BorderRightWidth:
    case Prop::BorderBottomWidth:
    case Prop::BorderLeftWidth:
      return ApplyBorderWidth(s.borderWidth[SideOf(p, Prop::BorderTopWidth)], v, r, s.fontSize);
    case Prop::BorderTopStyle:
    case Prop::BorderRightStyle:
    case Prop::BorderBottomStyle:
    case Prop::BorderLeftStyle:
      return LookUp(v, kBorderStyles, s.borderStyle[SideOf(p, Prop::BorderTopStyle)]);
    case Prop::BorderTopColor:
    case Prop::BorderRightColor:
    case Prop::BorderBottomColor:
    case Prop::BorderLeftColor: {
      int side = SideOf(p, Prop::BorderTopColor);
      // currentcolor only sets a flag here and borderColor keeps its old value; the real colour is
      // filled in at the end of Compute, once the element's colour is final.
      if (v == "currentcolor") {
        s.borderColorIsCurrent[side] = true;
        return true;
      }
      Color c;
      if (!ParseColor(v, c)) return false;
      s.borderColor[side] = c;
      s.borderColorIsCurrent[side] = false;
      return true;
    }
    case Prop::BoxSizing:
      if (v == "border-box") s.boxSizing = BoxSizing::BorderBox;
      else if (v == "content-box") s.boxSizing = BoxSizing::ContentBox;
      else return false;
      return true;
    case Prop::Color: {
      Color c;
      // currentcolor for color itself means the parent's colour.
      if (v == "currentcolor") {
        s.color = parent.color;
        return true;
      }
      if (!ParseColor(v, c)) return false;
      s.color = c;
      return true;
    }
    // For the background, currentcolor resolves at once to s.color through ApplyColor.
    case Prop::BackgroundColor: return ApplyColor(v, s, s.backgroundColor);
    case Prop::FontSize: return ApplyFontSize(s, parent, v, r);
    case Prop::FontWeight: return ApplyFontWeight(s, parent, v);
    case Prop::FontStyle:
      if (v == "italic" || v == "oblique") s.italic = true;
      else if (v == "normal") s.italic = false;
      else return false;
      return true;
    case Prop::FontFamily:
      // Family names keep their case; only the surrounding space goes.
      s.fontFamily = std::string(TrimAsciiSpace(rawValue));
      return true;
    case Prop::LineHeight: return ApplyLineHeight(s, v, r);
    case Prop::TextAlign: return LookUp(v, kTextAligns, s.textAlign);
    case Prop::TextDecorationLine:
      // The element's own lines: what it inherits stays, the rest is this value.
      s.underline = parent.underline;
      s.lineThrough = parent.lineThrough;
      s.overline = parent.overline;
      // Each word adds a line; none and blink add nothing, so none cannot clear lines taken from
      // the parent.
      for (std::string_view word : SplitSpaces(v)) {
        if (word == "underline") s.underline = true;
        else if (word == "line-through") s.lineThrough = true;
        else if (word == "overline") s.overline = true;
        else if (word != "none" && word != "blink") return false;
      }
      return true;
    case Prop::TextIndent: {
      Len l;
      // Text indent accepts negative lengths but not percentages, so l.value is in pixels.
      if (!r.Length(v, l, false, false, true, s.fontSize)) return false;
      s.textIndent = l.value;
      return true;
    }
    case Prop::WhiteSpace: return LookUp(v, kWhiteSpaces, s.whiteSpace);
    case Prop::ListStyleType:
      // An unknown list style falls back to decimal and still counts as applied.
      if (!LookUp(v, kListStyles, s.listStyleType)) s.listStyleType = ListStyleType::Decimal;
      return true;
    case Prop::ListStylePosition:
      if (v == "inside") s.listStyleInside = true;
      else if (v == "outside") s.listStyleInside = false;
      else return false;
      return true;
    case Prop::OverflowX: return LookUp(v, kOverflows, s.overflowX);
    case Prop::OverflowY: return LookUp(v, kOverflows, s.overflowY);
    case Prop::Cursor: {
      // "url(a.cur), pointer": the last keyword counts.
      std::vector<std::string_view> parts = SplitCommas(v);
      // Only the final comma-separated item is looked up; an unknown last item fails and leaves
      // the cursor as it was.
      return LookUp(parts.back(), kCursors, s.cursor);
    }
    // collapse is treated as hidden.
    case Prop::Visibility:
      if (v == "visible") s.visible = true;
      else if (v == "hidden" || v == "collapse") s.visible = false;
      else return false;
      return true;
    case Prop::VerticalAlign:
      if (LookUp(v, kVerticalAligns, s.verticalAlign)) return true;
      s.verticalAlign = VerticalAlign::Baseline;  // lengths: not supported, kept on the baseline
      return true;
    case Prop::Count: return false;
  }
  return false;
}

StyleResolver::StyleResolver() = default;

// New sheets make the index stale; it is rebuilt on the next StyleDocument or StyleSubtree.
void StyleResolver::SetAuthorSheets(std::vector<std::shared_ptr<const StyleSheet>> sheets) {
  authorSheets_ = std::move(sheets);
  indexValid_ = false;
}

void StyleResolver::SetEnvironment(const StyleEnvironment& environment) {
  env_ = environment;
  // Media queries are in CSS pixels.
  float cssWidth = env_.viewportWidth / std::max(env_.zoom, 0.01f);
  float cssHeight = env_.viewportHeight / std::max(env_.zoom, 0.01f);
  std::vector<bool> state;
  for (const auto& sheet : authorSheets_) {
    for (const MediaCondition& m : sheet->media) state.push_back(m.Matches(cssWidth, cssHeight));
  }
  // Results are listed sheet by sheet in the same order AddSheetToIndex appends them for author
  // sheets, so a change in any condition's result, or in their number, marks the index stale.
  if (state != mediaState_) indexValid_ = false;
}

void StyleResolver::AddSheetToIndex(const StyleSheet& sheet, Origin origin, uint32_t& order) {
  float cssWidth = env_.viewportWidth / std::max(env_.zoom, 0.01f);
  float cssHeight = env_.viewportHeight / std::max(env_.zoom, 0.01f);
  std::vector<bool> media;
  for (const MediaCondition& m : sheet.media) media.push_back(m.Matches(cssWidth, cssHeight));
  // Only author sheets' results are recorded, matching the list SetEnvironment builds.
  if (origin == Origin::Author) mediaState_.insert(mediaState_.end(), media.begin(), media.end());
  for (const StyleRule& rule : sheet.rules) {
    // A rule whose media condition does not match, or whose index lies past the sheet's list, is
    // left out but still uses up an order number, so each rule's order follows its place among all
    // rules.
    if (rule.media >= 0 && (rule.media >= static_cast<int>(media.size()) || !media[rule.media])) {
      ++order;
      continue;
    }
    for (const ComplexSelector& selector : rule.selectors) {
      // Selectors that can never match are not indexed at all.
      if (selector.neverMatches) continue;
      auto index = static_cast<uint32_t>(selectors_.size());
      // Each selector of a rule gets its own entry; every entry of one rule shares that rule's
      // order.
      selectors_.push_back({&rule, &selector, order, origin});
      if (selector.usesHover) hoverRules_ = true;
      // Bucket by the rightmost compound's most telling part.
      const CompoundSelector& last = selector.compounds.back();
      const SimpleSelector* id = nullptr;
      const SimpleSelector* cls = nullptr;
      const SimpleSelector* type = nullptr;
      for (const SimpleSelector& s : last.parts) {
        if (s.kind == SimpleSelector::Kind::Id && !id) id = &s;
        if (s.kind == SimpleSelector::Kind::Class && !cls) cls = &s;
        if (s.kind == SimpleSelector::Kind::Type && !type) type = &s;
      }
      // Id wins over class, and class over tag: div.note#main is filed only under main. Since
      // CollectMatches looks up the element's id, each of its classes and its tag, one bucket per
      // selector is enough.
      if (id) byId_[id->name].push_back(index);
      else if (cls) byClass_[cls->name].push_back(index);
      else if (type) byTag_[type->name].push_back(index);
      else universal_.push_back(index);
    }
    ++order;
  }
}

// Clears all index state, then numbers rules across the user-agent sheet and the author sheets in
// one running order.
void StyleResolver::BuildIndex() {
  selectors_.clear();
  byId_.clear();
  byClass_.clear();
  byTag_.clear();
  universal_.clear();
  mediaState_.clear();
  hoverRules_ = false;
  uint32_t order = 0;
  // The user-agent sheet goes first, so its rules take the lowest order numbers.
  AddSheetToIndex(UserAgentStyleSheet(), Origin::UserAgent, order);
  for (const auto& sheet : authorSheets_) AddSheetToIndex(*sheet, Origin::Author, order);
  indexValid_ = true;
}

void StyleResolver::CollectMatches(const Node* e, std::vector<std::pair<uint64_t, const StyleRule*>>& out) const {
  std::vector<uint32_t> candidates;
  auto add = [&](const std::unordered_map<std::string, std::vector<uint32_t>>& map, const std::string& key) {
    auto it = map.find(key);
    if (it != map.end()) candidates.insert(candidates.end(), it->second.begin(), it->second.end());
  };
  if (!e->idAttribute().empty()) add(byId_, e->idAttribute());
  for (const std::string& c : e->classes()) add(byClass_, c);
  add(byTag_, e->tag());
  candidates.insert(candidates.end(), universal_.begin(), universal_.end());
  // Sorting and removing repeats tests each selector once, even when an element lists the same
  // class twice.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (uint32_t i : candidates) {
    const IndexedSelector& s = selectors_[i];
    if (!Matches(*s.selector, e)) continue;
    // The key sorts by origin in the top two bits, then specificity, then order: any author rule
    // ranks above any user-agent rule, and at equal origin higher specificity ranks above later
    // order. Specificity must stay below 2^30 not to reach the origin bits.
    uint64_t key = (uint64_t(s.origin) << 62) | (uint64_t(s.selector->specificity) << 32) | s.order;
    out.emplace_back(key, s.rule);
  }
  // Ascending, so entries later in the list win when their declarations are applied in this order.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A rule matched by several of its selectors counts once, with the
  // highest specificity: keep its last (highest) entry.
  std::vector<std::pair<uint64_t, const StyleRule*>> unique;
  // An entry is dropped when a later one belongs to the same rule; a rule "p, .x" matched by both
  // keeps the .x entry, which sorts later by its higher specificity. The check is quadratic in the
  // number of matches.
  for (size_t i = 0; i < out.size(); ++i) {
    bool later = false;
    for (size_t j = i + 1; j < out.size(); ++j) {
      if (out[j].second == out[i].second) {
        later = true;
        break;
      }
    }
    if (!later) unique.push_back(out[i]);
  }
  out.swap(unique);
}

namespace {

// Old presentational attributes, taken as author declarations of the
// lowest precedence.
void PresentationalHints(const Node* e, std::vector<Declaration>& out) {
  // Bare numbers such as width="120" become "120px"; anything else, such as "50%", is passed on
  // for ApplyDeclaration to accept or refuse.
  auto lengthHint = [&](const char* attr, Prop prop) {
    const std::string* v = e->FindAttribute(attr);
    if (!v) return;
    std::string value(TrimAsciiSpace(*v));
    if (value.empty()) return;
    bool digits = std::all_of(value.begin(), value.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    out.push_back({prop, digits ? value + "px" : value, false});
  };
  // bgcolor is taken from any element, color only from font elements; all hints are non-important.
  if (const std::string* bg = e->FindAttribute("bgcolor")) out.push_back({Prop::BackgroundColor, *bg, false});
  if (e->Is("font")) {
    if (const std::string* c = e->FindAttribute("color")) out.push_back({Prop::Color, *c, false});
  }
  if (e->Is("img") || e->Is("table") || e->Is("td") || e->Is("th") || e->Is("iframe") || e->Is("canvas") ||
      e->Is("hr") || e->Is("col")) {
    lengthHint("width", Prop::Width);
    lengthHint("height", Prop::Height);
  }
  if (const std::string* align = e->FindAttribute("align")) {
    if (e->Is("div") || e->Is("p") || e->Is("td") || e->Is("th") || e->Is("tr") || e->Is("h1") || e->Is("h2") ||
        e->Is("h3") || e->Is("h4") || e->Is("h5") || e->Is("h6")) {
      out.push_back({Prop::TextAlign, *align, false});
    }
  }
  // The hidden attribute is only a hint, so any author display rule overrides it.
  if (e->HasAttribute("hidden")) out.push_back({Prop::Display, "none", false});
}

}  // namespace

// Builds one element's style from its parent's: inherited fields are copied first, then every
// declaration is applied in cascade order so later ones overwrite earlier ones.
ComputedStyle StyleResolver::Compute(const Node* e, const ComputedStyle* parentStyle) const {
  // Without a parent style the element is resolved against the initial style and starts from
  // defaults instead of inherited values.
  const ComputedStyle& parent = parentStyle ? *parentStyle : InitialStyle();
  ComputedStyle s = parentStyle ? InheritFrom(parent) : ComputedStyle();
  std::vector<std::pair<uint64_t, const StyleRule*>> matches;
  CollectMatches(e, matches);

  std::vector<Declaration> hints;
  PresentationalHints(e, hints);
  std::vector<Declaration> inlineStyle;
  if (const std::string* css = e->FindAttribute("style")) inlineStyle = ParseDeclarations(*css);

  // In cascade order: normal declarations (user agent, hints, author
  // rules, inline style), then the important ones in the same order.
  std::vector<const Declaration*> ordered;
  ordered.reserve(64);
  for (int important = 0; important < 2; ++important) {
    bool hintsDone = false;
    for (const auto& m : matches) {
      // A nonzero origin in the top two bits marks the first author match; hints are inserted
      // there, above every user-agent rule and below every author rule.
      bool author = (m.first >> 62) != 0;
      if (author && !hintsDone) {
        for (const Declaration& d : hints) {
          if (d.important == bool(important)) ordered.push_back(&d);
        }
        hintsDone = true;
      }
      for (const Declaration& d : m.second->declarations) {
        if (d.important == bool(important)) ordered.push_back(&d);
      }
    }
    // With no author match at all, the hints go after all user-agent rules.
    if (!hintsDone) {
      for (const Declaration& d : hints) {
        if (d.important == bool(important)) ordered.push_back(&d);
      }
    }
    // Inline style comes last within each pass, so it wins over rules of the same importance.
    for (const Declaration& d : inlineStyle) {
      if (d.important == bool(important)) ordered.push_back(&d);
    }
  }
  // Font size and colour first: em lengths and currentcolor depend on them.
  float rootFont = e->parent() && e->parent()->type() == NodeType::Document ? 16 * env_.zoom : rootFontSize_;
  // Font size and colour are applied in a first pass, so padding-left: 2em with font-size: 20px
  // gives 40 pixels at zoom 1 whichever comes first in the source.
  for (const Declaration* d : ordered) {
    if (d->prop == Prop::FontSize || d->prop == Prop::Color)
      ApplyDeclaration(s, parent, d->prop, d->value, env_, rootFont);
  }
  for (const Declaration* d : ordered) {
    if (d->prop != Prop::FontSize && d->prop != Prop::Color)
      ApplyDeclaration(s, parent, d->prop, d->value, env_, rootFont);
  }
  // Sides flagged as currentcolor take the final colour now, after every declaration has run.
  for (int side = 0; side < 4; ++side) {
    if (s.borderColorIsCurrent[side]) s.borderColor[side] = s.color;
  }
  // Floats, absolutely placed boxes and the root element are blocks.
  bool root = e->parent() && e->parent()->type() == NodeType::Document;
  // The root, floats and absolutely or fixed placed boxes with an inline or table-part display
  // become blocks; none stays none.
  if (s.display != Display::None &&
      (root || s.floating != Float::None || s.position == Position::Absolute || s.position == Position::Fixed)) {
    if (s.display == Display::Inline || s.display == Display::InlineBlock || s.display == Display::TableCell ||
        s.display == Display::TableRow)
      s.display = Display::Block;
  }
  // A float on an absolutely or fixed placed box is dropped.
  if (s.position == Position::Absolute || s.position == Position::Fixed) s.floating = Float::None;
  return s;
}

void StyleResolver::StyleRecursive(Node* element, const ComputedStyle* parent, int depth) {
  // Each element gets a new shared style object; children receive a raw pointer to it, while
  // element->style keeps it alive.
  auto style = std::make_shared<ComputedStyle>(Compute(element, parent));
  // The root's computed font size becomes the rem base for every later element in this walk.
  if (element->parent() && element->parent()->type() == NodeType::Document) rootFontSize_ = style->fontSize;
  element->style = style;
  // Past this depth the children are not visited and keep whatever style they had.
  if (depth > kMaxTreeDepth + 4) return;
  // Element children are styled with this style as parent; other children, such as text, have
  // their style reset.
  for (Node* c = element->firstChild(); c; c = c->nextSibling()) {
    if (c->IsElement()) StyleRecursive(c, style.get(), depth + 1);
    else c->style.reset();
  }
}

// Rebuilds a stale index, resets the rem base to 16 CSS pixels at the current zoom, then styles
// the document's top-level elements at depth 1.
void StyleResolver::StyleDocument(Document& document) {
  if (!indexValid_) BuildIndex();
  rootFontSize_ = 16 * env_.zoom;
  for (Node* c = document.root()->firstChild(); c; c = c->nextSibling()) {
    if (c->IsElement()) StyleRecursive(c, nullptr, 1);
  }
}

// Restyles one element and its descendants against its parent element's current style; a parent
// without a style makes the element resolve as if it had none. The rem base is what the last walk
// left, unless this element is the root.
void StyleResolver::StyleSubtree(Node* element) {
  if (!indexValid_) BuildIndex();
  Node* parent = element->ParentElement();
  StyleRecursive(element, parent ? parent->style.get() : nullptr, element->Depth());
}

}  // namespace wke
