#pragma once
// What layout needs to know about fonts, without knowing where they come
// from: the view measures with GDI, tests with a fixed-width stand-in.
#include <string>
#include <string_view>

#include "platform/web_engine/style.h"

namespace wke {

struct FontMetrics {
  float ascent = 0;
  float descent = 0;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // A small number that names the font of a style (family, size, weight,
  // slant); the painter draws runs with the same number.
  virtual int FontFor(const ComputedStyle& style) = 0;
  virtual FontMetrics Metrics(int font) = 0;
  virtual float Width(int font, std::wstring_view text) = 0;
};

}  // namespace wke
