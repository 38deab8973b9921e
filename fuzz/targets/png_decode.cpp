// The picture decoder's PNG half (Dravesh shows a server's PNG reply with
// it): any bytes behind a PNG signature. Every picture it reads is held
// against libpng's simplified reader, which sets the same transforms: the
// two must give the same pixels, except for a 16-bit interlaced file, which
// that reader gets wrong (and the decoder reads through the full API for
// that reason).
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/forms/png_decode.h"

namespace {

// 16-bit and Adam7, as the header chunk that must open the file says.
bool SixteenBitInterlaced(const uint8_t* data, size_t size) { return size >= 29 && data[24] == 16 && data[28] == 1; }

// The pixels libpng's simplified reader gives, alpha multiplied in as the
// decoder does; false when it refuses the file.
bool SimplifiedPixels(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  image.format = PNG_FORMAT_BGRA;
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  for (uint32_t& pixel : pixels) {
    const uint32_t a = pixel >> 24;
    if (a == 255) continue;
    pixel = (a << 24) | ((((pixel >> 16) & 0xFF) * a / 255) << 16) | ((((pixel >> 8) & 0xFF) * a / 255) << 8) |
            ((pixel & 0xFF) * a / 255);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvala::forms::Image image;
  if (!corvala::forms::DecodePng(data, size, image)) return 0;
  if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) abort();
  if (SixteenBitInterlaced(data, size)) return 0;
  std::vector<uint32_t> reference;
  if (!SimplifiedPixels(data, size, reference) || reference != image.pixels) abort();
  return 0;
}
