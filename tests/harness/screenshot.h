#pragma once
// Screenshots as a person would look at them: what is on the screen inside a
// window's rectangle, with checks a person would make (not blank, the right
// colour at a known point, the right size).
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corvala::harness {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom

  bool empty() const { return pixels.empty(); }
  uint32_t At(int x, int y) const;
  // True when every pixel has the same colour (or there are none).
  bool IsBlank() const;
  // How many distinct colours the picture has, counted up to `limit`.
  size_t DistinctColours(size_t limit = 1000) const;
  // Share of pixels within `tolerance` (per channel) of `rgb`, 0 to 1.
  double ShareOf(uint32_t rgb, int tolerance = 8) const;
  // Writes a 24-bit BMP file.
  bool SaveBmp(const std::wstring& path) const;
};

constexpr uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}
// Colours within `tolerance` on every channel.
bool SameColour(uint32_t a, uint32_t b, int tolerance = 8);

// What the screen shows in a rectangle (screen coordinates).
Image CaptureScreenRect(const RECT& rect);
// What the screen shows where the window is (its whole window rectangle).
Image CaptureWindow(HWND window);
// Folder where tests leave screenshots for people to look at:
// build/<arch>/screenshots (created on demand).
std::wstring ScreenshotDir();

}  // namespace corvala::harness
