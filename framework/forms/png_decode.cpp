#include "framework/forms/png_decode.h"

#include <cstdint>
#include <cstring>
#include <limits>

#if defined(CORVALA_HAVE_LIBPNG)
#include <png.h>
#endif

namespace corvala::forms {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// libpng reserves and clears a chunk's whole claimed length before it reads
// the chunk, and takes a text chunk over its size limit only as a warning:
// sixty forged bytes would make it clear up to 2 GiB. No chunk of a whole
// file claims more than the data holds, so such data is refused first. The
// chunks after the end chunk are not looked at.
bool ChunksFitData(const unsigned char* data, size_t size) {
  size_t at = sizeof(kPngSignature);
  while (size - at >= 8) {
    const uint32_t length = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
                            (uint32_t{data[at + 2]} << 8) | data[at + 3];
    if (length > size - at - 8) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 8 + static_cast<size_t>(length);
    if (size - at < 4) return true;  // the rest is cut short; libpng judges it
    at += 4;                         // the chunk's CRC
  }
  return true;
}

}  // namespace

bool LooksLikePng(const unsigned char* data, size_t size) {
  return data && size >= sizeof(kPngSignature) &&
         std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

bool DecodePng(const unsigned char* data, size_t size, Image& out) {
  out = Image{};
  if (!LooksLikePng(data, size) || !ChunksFitData(data, size)) return false;
#if defined(CORVALA_HAVE_LIBPNG)
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (!PictureSizeFits(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels;
  if (!AllocatePixels(pixels, static_cast<size_t>(image.width) * image.height) ||
      !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  for (uint32_t& pixel : pixels) {
    uint32_t a = pixel >> 24;
    if (a == 255) continue;
    uint32_t b = (pixel & 0xFF) * a / 255;
    uint32_t g = ((pixel >> 8) & 0xFF) * a / 255;
    uint32_t r = ((pixel >> 16) & 0xFF) * a / 255;
    pixel = (a << 24) | (r << 16) | (g << 8) | b;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels = std::move(pixels);
  return true;
#else
  return false;
#endif
}

}  // namespace corvala::forms
