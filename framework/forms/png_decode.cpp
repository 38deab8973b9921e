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

uint32_t ReadBigEndian32(const unsigned char* at) {
  return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

// Deflate codes a run of 258 bytes in two bits at the least: no compressed
// picture data, however plain the picture, holds more than this many bytes
// of rows per byte.
constexpr unsigned long long kMostRowBytesPerDataByte = 1032;

// The least its pixels take in rows, in bytes, for the picture the header
// chunk's data (13 bytes) names; 0 when the header names no picture.
unsigned long long LeastRowBytes(const unsigned char* header) {
  const unsigned long long width = ReadBigEndian32(header);
  const unsigned long long height = ReadBigEndian32(header + 4);
  const unsigned bitDepth = header[8];
  unsigned channels = 0;
  switch (header[9]) {
    case 0: channels = 1; break;  // grey
    case 2: channels = 3; break;  // red, green, blue
    case 3: channels = 1; break;  // palette index
    case 4: channels = 2; break;  // grey and alpha
    case 6: channels = 4; break;  // red, green, blue, alpha
    default: return 0;
  }
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) return 0;
  return width * height * channels * bitDepth / 8;
}

// libpng reserves and clears a chunk's whole claimed length before it reads
// the chunk, and takes a text chunk over its size limit only as a warning:
// sixty forged bytes would make it clear up to 2 GiB. No chunk of a whole
// file claims more than the data holds, so such data is refused first. The
// chunks after the end chunk are not looked at.
//
// Nor can the compressed picture data (the IDAT chunks) be shorter than the
// rows the header names need even at deflate's best: a few hundred bytes
// naming 8192 x 8192 pixels would have libpng set aside a quarter of a
// gigabyte and decode row after row from nothing, for seconds, before
// failing. Such a file is refused here, before any pixel is reserved.
bool ChunksFitData(const unsigned char* data, size_t size) {
  size_t at = sizeof(kPngSignature);
  unsigned long long pictureData = 0;
  unsigned long long leastRowBytes = 0;
  while (size - at >= 8) {
    const uint32_t length = ReadBigEndian32(data + at);
    if (length > size - at - 8) return false;
    const unsigned char* type = data + at + 4;
    if (std::memcmp(type, "IEND", 4) == 0) break;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) leastRowBytes = LeastRowBytes(data + at + 8);
    if (std::memcmp(type, "IDAT", 4) == 0) pictureData += length;
    at += 8 + static_cast<size_t>(length);
    if (size - at < 4) break;  // the rest is cut short; libpng judges it
    at += 4;                   // the chunk's CRC
  }
  return pictureData * kMostRowBytesPerDataByte >= leastRowBytes;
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
  // Without a gAMA or sRGB chunk libpng takes 16-bit samples for linear
  // light and brightens them on the way to 8 bits; every other viewer reads
  // them as the 8-bit ones are read, as sRGB. A file's own gAMA or sRGB
  // still decides.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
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
