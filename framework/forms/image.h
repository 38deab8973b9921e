#pragma once
// A decoded picture, ready for the screen: 32-bit pixels with alpha
// multiplied in (the layout AlphaBlend takes), rows top to bottom.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvala::forms {

struct Image {
  int width = 0;
  int height = 0;
  // Per pixel the bytes B, G, R, A in memory; B, G, R already multiplied by A.
  std::vector<uint32_t> pixels;

  bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

// Larger pictures than this are refused rather than allocated: no window of
// the suite shows anything near it, and a forged header must not exhaust memory.
constexpr int kMaxPictureSide = 16384;
// Nor more pixels than this (8192 x 8192): 256 MB of 32-bit pixels, about the
// most a 32-bit tool finds in one piece. A small file may declare a picture
// of the full side limit both ways, a gigabyte that takes a minute to clear.
constexpr size_t kMaxPicturePixels = size_t{8192} * 8192;
// True when a picture of that size may be decoded: each side from 1 to the
// side limit, and no more pixels than the pixel limit. Checked from the
// header, before any pixel memory is asked for.
bool PictureSizeFits(long long width, long long height);

// Room for `count` pixels, each `fill`; false when the memory cannot be had.
// A forged header within the side limit still asks for up to 1 GiB, which a
// 32-bit process often cannot find: that must refuse the picture, not end
// the tool.
bool AllocatePixels(std::vector<uint32_t>& pixels, size_t count, uint32_t fill = 0);

// Decodes a picture file by its signature: PNG (libpng), JPEG (libjpeg),
// BMP and GIF (the system). False, with `out` empty, for anything it cannot
// read.
bool DecodePicture(const unsigned char* data, size_t size, Image& out);

}  // namespace corvala::forms
