#pragma once
// The CSS properties the engine understands. Shorthands (margin, border,
// font, background, list-style ...) are expanded into these longhands when
// a style sheet is read, so the cascade sees longhands only.
#include <cstdint>
#include <string_view>

namespace wke {

enum class Prop : uint8_t {
  Display,
  Position,
  Float,
  Clear,
  Top,
  Right,
  Bottom,
  Left,
  Width,
  Height,
  MinWidth,
  MaxWidth,
  MinHeight,
  MaxHeight,
  MarginTop,
  MarginRight,
  MarginBottom,
  MarginLeft,
  PaddingTop,
  PaddingRight,
  PaddingBottom,
  PaddingLeft,
  BorderTopWidth,
  BorderRightWidth,
  BorderBottomWidth,
  BorderLeftWidth,
  BorderTopStyle,
  BorderRightStyle,
  BorderBottomStyle,
  BorderLeftStyle,
  BorderTopColor,
  BorderRightColor,
  BorderBottomColor,
  BorderLeftColor,
  BoxSizing,
  Color,
  BackgroundColor,
  FontSize,
  FontWeight,
  FontStyle,
  FontFamily,
  LineHeight,
  TextAlign,
  TextDecorationLine,
  TextIndent,
  WhiteSpace,
  ListStyleType,
  ListStylePosition,
  OverflowX,
  OverflowY,
  Cursor,
  Visibility,
  VerticalAlign,
  Count
};

constexpr int kPropCount = static_cast<int>(Prop::Count);

// The longhand of that name, or false.
bool LookUpLonghand(std::string_view name, Prop& prop);
std::string_view PropName(Prop prop);
bool IsInherited(Prop prop);

}  // namespace wke
