#pragma once
// A text measurer for layout tests: every character is half the font size
// wide, the ascent three quarters of it and the descent one quarter, so
// positions can be worked out by hand.
#include <vector>

#include "platform/web_engine/text_measurer.h"

namespace wke {

class FixedMeasurer : public TextMeasurer {
 public:
  int FontFor(const ComputedStyle& style) override {
    for (size_t i = 0; i < sizes_.size(); ++i) {
      if (sizes_[i] == style.fontSize) return static_cast<int>(i);
    }
    sizes_.push_back(style.fontSize);
    return static_cast<int>(sizes_.size() - 1);
  }
  FontMetrics Metrics(int font) override { return {sizes_[font] * 0.75f, sizes_[font] * 0.25f}; }
  float Width(int font, std::wstring_view text) override { return sizes_[font] * 0.5f * text.size(); }

 private:
  std::vector<float> sizes_;
};

}  // namespace wke
