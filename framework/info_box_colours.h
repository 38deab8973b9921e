#pragma once
// The colour schemes of the info box.
#include <cstdint>
#include <vector>

namespace corvala {

// 32-bit colour values laid out as the system's COLORREF (0x00BBGGRR). The
// first six entries are, in this order: box background, label text, button
// text, button background, button hot (mouse-over) text, button hot background.
using InfoBoxColours = std::vector<uint32_t>;

enum InfoBoxColour : size_t {
  kBoxBackground = 0,
  kLabelText = 1,
  kButtonText = 2,
  kButtonBackground = 3,
  kButtonHotText = 4,
  kButtonHotBackground = 5,
  kInfoBoxColourCount = 6,
};

constexpr uint32_t InfoBoxRgb(int r, int g, int b) {
  return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         (static_cast<uint32_t>(b & 0xFF) << 16);
}

// The six colours of scheme 1 to 4. No caller passes another scheme; one
// outside 1 to 4 gets the colours of scheme 1, the one every caller uses.
InfoBoxColours InfoBoxSchemeColours(int scheme);

}  // namespace corvala
