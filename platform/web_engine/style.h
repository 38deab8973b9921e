#pragma once
// The computed style of an element: every property the engine uses, with
// keywords resolved and lengths in device pixels (CSS pixels times the
// page zoom). Percentages and "auto" stay as such for layout to resolve.
#include <cstdint>
#include <string>

#include "platform/web_engine/css_values.h"

namespace wke {

enum class Display : uint8_t { None, Block, Inline, InlineBlock, ListItem, Table, TableRow, TableCell };
enum class Position : uint8_t { Static, Relative, Absolute, Fixed };
enum class Float : uint8_t { None, Left, Right };
enum class BorderStyle : uint8_t { None, Solid, Dashed, Dotted, Double };
enum class TextAlign : uint8_t { Left, Right, Center, Justify };
enum class WhiteSpace : uint8_t { Normal, NoWrap, Pre, PreWrap, PreLine };
enum class ListStyleType : uint8_t { None, Disc, Circle, Square, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };
enum class Overflow : uint8_t { Visible, Hidden, Scroll, Auto };
enum class Cursor : uint8_t { Auto, Default, Pointer, Text, Move, NotAllowed, Wait, Help, Crosshair };
enum class BoxSizing : uint8_t { ContentBox, BorderBox };
enum class VerticalAlign : uint8_t { Baseline, Middle, Top, Bottom, TextTop, TextBottom, Sub, Super };

// A length after the cascade: pixels, a percentage of the containing
// block, or auto.
struct Len {
  enum class Kind : uint8_t { Px, Percent, Auto };
  float value = 0;
  Kind kind = Kind::Px;
  static Len Px(float v) { return {v, Kind::Px}; }
  static Len Percent(float v) { return {v, Kind::Percent}; }
  static Len Auto() { return {0, Kind::Auto}; }
  bool IsAuto() const { return kind == Kind::Auto; }
  // Pixels against a reference (percentages); `autoValue` for auto.
  float Resolve(float reference, float autoValue = 0) const {
    switch (kind) {
      case Kind::Px: return value;
      case Kind::Percent: return value * reference / 100.0f;
      case Kind::Auto: return autoValue;
    }
    return autoValue;
  }
  bool operator==(const Len& o) const { return kind == o.kind && value == o.value; }
};

enum Side { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

struct ComputedStyle {
  Display display = Display::Inline;
  Position position = Position::Static;
  Float floating = Float::None;
  Len offset[4] = {Len::Auto(), Len::Auto(), Len::Auto(), Len::Auto()};  // top right bottom left
  Len width = Len::Auto();
  Len height = Len::Auto();
  Len minWidth = Len::Px(0);
  Len maxWidth = Len::Auto();  // auto: none
  Len minHeight = Len::Px(0);
  Len maxHeight = Len::Auto();
  Len margin[4];
  Len padding[4];
  float borderWidth[4] = {3, 3, 3, 3};  // "medium"; drawn only with a style
  BorderStyle borderStyle[4] = {BorderStyle::None, BorderStyle::None, BorderStyle::None, BorderStyle::None};
  Color borderColor[4];
  bool borderColorIsCurrent[4] = {true, true, true, true};
  BoxSizing boxSizing = BoxSizing::ContentBox;

  Color color = Color::Rgb(0, 0, 0);
  Color backgroundColor;  // transparent

  float fontSize = 16;  // device pixels
  int fontWeight = 400;
  bool italic = false;
  std::string fontFamily;  // the family list as written
  // line-height: normal (< 0), a factor of the font size, or pixels.
  float lineHeightFactor = -1;
  float lineHeightPx = -1;
  TextAlign textAlign = TextAlign::Left;
  bool underline = false;
  bool lineThrough = false;
  bool overline = false;
  float textIndent = 0;
  WhiteSpace whiteSpace = WhiteSpace::Normal;
  ListStyleType listStyleType = ListStyleType::Disc;
  bool listStyleInside = false;
  Overflow overflowX = Overflow::Visible;
  Overflow overflowY = Overflow::Visible;
  Cursor cursor = Cursor::Auto;
  bool visible = true;
  VerticalAlign verticalAlign = VerticalAlign::Baseline;

  // The used line height in pixels (normal: 1.2 x the font size).
  float LineHeight() const {
    if (lineHeightPx >= 0) return lineHeightPx;
    if (lineHeightFactor >= 0) return lineHeightFactor * fontSize;
    return fontSize * 1.2f;
  }
  bool BorderDrawn(int side) const {
    return borderStyle[side] != BorderStyle::None && borderWidth[side] > 0;
  }
  float UsedBorder(int side) const { return BorderDrawn(side) ? borderWidth[side] : 0; }
  bool IsBlockLevel() const {
    return display == Display::Block || display == Display::ListItem || display == Display::Table ||
           display == Display::TableRow;
  }
};

}  // namespace wke
