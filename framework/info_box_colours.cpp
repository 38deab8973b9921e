#include "framework/info_box_colours.h"

#include <array>

namespace corvala {
namespace {

using Scheme = std::array<uint32_t, kInfoBoxColourCount>;

constexpr std::array<Scheme, 4> kSchemes = {{
    // 1: white box, grey text, light grey button turning blue under the mouse
    {InfoBoxRgb(255, 255, 255), InfoBoxRgb(100, 100, 100), InfoBoxRgb(100, 100, 100),
     InfoBoxRgb(230, 230, 230), InfoBoxRgb(255, 255, 255), InfoBoxRgb(60, 150, 255)},
    // 2: white box, blue button
    {InfoBoxRgb(255, 255, 255), InfoBoxRgb(100, 100, 100), InfoBoxRgb(255, 255, 255),
     InfoBoxRgb(60, 150, 255), InfoBoxRgb(255, 255, 255), InfoBoxRgb(60, 150, 255)},
    // 3: dark box, dark red button
    {InfoBoxRgb(30, 30, 30), InfoBoxRgb(200, 200, 200), InfoBoxRgb(200, 200, 200),
     InfoBoxRgb(110, 0, 0), InfoBoxRgb(255, 255, 255), InfoBoxRgb(130, 0, 0)},
    // 4: white box, dark red button
    {InfoBoxRgb(255, 255, 255), InfoBoxRgb(100, 100, 100), InfoBoxRgb(200, 200, 200),
     InfoBoxRgb(110, 0, 0), InfoBoxRgb(255, 255, 255), InfoBoxRgb(130, 0, 0)},
}};

}  // namespace

InfoBoxColours InfoBoxSchemeColours(int scheme) {
  const Scheme& chosen = (scheme >= 1 && scheme <= 4) ? kSchemes[static_cast<size_t>(scheme - 1)]
                                                      : kSchemes[0];
  return InfoBoxColours(chosen.begin(), chosen.end());
}

}  // namespace corvala
