#pragma once
// Reading CSS component values: colours, lengths, keywords, and splitting a
// value into its space-separated parts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wke {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  static constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return Color{r, g, b, 255}; }
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }
  bool IsTransparent() const { return a == 0; }
  // 0xAARRGGBB, the layout of a 32-bit pixel in memory read as a number.
  uint32_t Argb() const { return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
};

// Named colours, #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba(), hsl(),
// hsla() and "transparent". "currentcolor" is the caller's.
bool ParseColor(std::string_view text, Color& out);

struct CssLength {
  enum class Unit : uint8_t { Px, Em, Rem, Ex, Percent, Vw, Vh, Auto };
  float value = 0;
  Unit unit = Unit::Px;
};

// Lengths with px, em, rem, ex, pt, pc, in, cm, mm, %, vw, vh; "auto" when
// allowed; a bare number only for 0 (or any number when allowed).
bool ParseLength(std::string_view text, CssLength& out, bool allowAuto, bool allowUnitless = false);

// A plain number ("1.5", "-2", ".5e1" not needed).
bool ParseNumber(std::string_view text, float& out);

// Splits a value at spaces outside parentheses and quotes.
std::vector<std::string_view> SplitSpaces(std::string_view value);
// Splits a value at commas outside parentheses and quotes; parts trimmed.
std::vector<std::string_view> SplitCommas(std::string_view value);

bool IsBorderStyleKeyword(std::string_view word);
// "thin", "medium", "thick" or a length.
bool IsBorderWidth(std::string_view word);

}  // namespace wke
