/*
 * Checks the bytes with the shared BMP layout checks, copies every pixel row into a top-down RGB
 * buffer, and has libpng's simplified writer encode that buffer. The writer runs twice: once to
 * learn the PNG's size, once to write into a buffer of that size.
 */
#include "window_inspector/capture/png_encode.h"

#include <png.h>

#include <cstring>

#include "window_inspector/capture/bitmap_layout.h"

namespace corvala {
namespace layout = bitmap_layout;

Bytes BmpBytesToPng(const Bytes& bmp) {
  layout::BmpFileLayout file;
  if (layout::CheckBmpFile(bmp, file) != layout::BmpCheck::kOk) return {};
  if (file.bitCount != 24 && file.bitCount != 32) return {};
  layout::InfoHeaderFields info;
  layout::ReadInfoHeader(bmp.data() + layout::kFileHeaderSize, bmp.size() - layout::kFileHeaderSize, info);
  if (info.compression != 0) return {};  // only plain rows of blue, green, red

  const size_t width = static_cast<size_t>(file.width);
  const size_t height = static_cast<size_t>(file.height);
  // 3 for 24-bit pixels, 4 for 32-bit ones. Rows are stepped by file.stride, not width * step, so
  // any padding at a row's end is passed over.
  const size_t step = static_cast<size_t>(file.bitCount / 8);
  Bytes rgb(width * height * 3);
  for (size_t y = 0; y < height; ++y) {
    // BMP rows run bottom-up, PNG rows top-down.
    const uint8_t* src = bmp.data() + file.rowsOffset + (height - 1 - y) * file.stride;
    uint8_t* dst = rgb.data() + y * width * 3;
    for (size_t x = 0; x < width; ++x, src += step, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }

  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer the call only reports the needed size in `size`; zero means nothing could
  // be made.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) || size == 0) {
    png_image_free(&image);
    return {};
  }
  Bytes png(size);
  // This call writes at most `size` bytes and sets `size` to the count written, which the resize
  // then keeps.
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  png.resize(size);
  png_image_free(&image);
  return png;
}

}  // namespace corvala
