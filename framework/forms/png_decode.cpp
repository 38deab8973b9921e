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

#if defined(CORVALA_HAVE_LIBPNG)
struct MemoryReader {
  const unsigned char* at;
  size_t left;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->left) png_error(png, "read beyond end of data");
  std::memcpy(out, reader->at, count);
  reader->at += count;
  reader->left -= count;
}

// Every error of libpng, the file's or its own, refuses the picture: the
// jump goes back to ReadScreenPixels, which has set it.
[[noreturn]] void RefuseOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// The transforms that give 8-bit B, G, R, A pixels in sRGB, the same that
// libpng's simplified reader (png_image_finish_read with PNG_FORMAT_BGRA
// and PNG_IMAGE_FLAG_16BIT_sRGB) sets, in its order, so that every file
// decodes to its pixels. That reader itself is not used: libpng 1.6.39 as
// patched by Debian (the fix of CVE-2025-65018) reads a 16-bit Adam7 file
// through a row buffer it never fills with the earlier passes, and each
// pass wipes out the pixels of those before it (libpng issue 853).
void AskForScreenPixels(png_structp png, png_infop info) {
  const png_byte colourType = png_get_color_type(png, info);
  const bool colour = (colourType & PNG_COLOR_MASK_COLOR) != 0;
  const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  if (!colour) png_set_gray_to_rgb(png);
  // Without a gAMA or sRGB chunk libpng would take 16-bit samples for
  // linear light and brighten them on the way to 8 bits; every other viewer
  // reads them as the 8-bit ones are read, as sRGB. A file's own gAMA or
  // sRGB still decides.
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  // The accurately rounded v * 255 / 65535, as other viewers scale.
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  if (!alpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  png_set_bgr(png);
  // The chunks a picture does not need are passed over unread, as the
  // simplified reader does: less of a damaged file can refuse it.
  static const png_byte kChunksUsed[] = {'b', 'K', 'G', 'D', 0, 'c', 'H', 'R', 'M', 0, 'g', 'A', 'M', 'A', 0,
                                         'i', 'C', 'C', 'P', 0, 's', 'B', 'I', 'T', 0, 's', 'R', 'G', 'B', 0};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kChunksUsed, sizeof(kChunksUsed) / 5);
}

// Reads the whole picture into `pixels`, rows top to bottom; false on any
// error of the file. libpng's errors jump back here, past nothing of ours
// that needs ending: the pixels belong to the caller.
bool ReadScreenPixels(png_structp png, png_infop info, MemoryReader& reader, std::vector<uint32_t>& pixels,
                      png_uint_32& width, png_uint_32& height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &reader, &ReadFromMemory);
  png_set_benign_errors(png, 1);
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  if (!PictureSizeFits(width, height)) return false;
  AskForScreenPixels(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = size_t{width} * 4;
  if (png_get_rowbytes(png, info) != rowBytes) return false;
  if (!AllocatePixels(pixels, size_t{width} * height)) return false;
  // Each pass of an interlaced file fills in its pixels among those the
  // passes before it left in the row.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(pixels.data() + size_t{y} * width), nullptr);
    }
  }
  return true;
}
#endif

}  // namespace

bool LooksLikePng(const unsigned char* data, size_t size) {
  return data && size >= sizeof(kPngSignature) &&
         std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

bool DecodePng(const unsigned char* data, size_t size, Image& out) {
  out = Image{};
  if (!LooksLikePng(data, size) || !ChunksFitData(data, size)) return false;
#if defined(CORVALA_HAVE_LIBPNG)
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &RefuseOnError, &IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{data, size};
  std::vector<uint32_t> pixels;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  const bool read = info && ReadScreenPixels(png, info, reader, pixels, width, height);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!read) return false;
  for (uint32_t& pixel : pixels) {
    uint32_t a = pixel >> 24;
    if (a == 255) continue;
    uint32_t b = (pixel & 0xFF) * a / 255;
    uint32_t g = ((pixel >> 8) & 0xFF) * a / 255;
    uint32_t r = ((pixel >> 16) & 0xFF) * a / 255;
    pixel = (a << 24) | (r << 16) | (g << 8) | b;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels = std::move(pixels);
  return true;
#else
  return false;
#endif
}

}  // namespace corvala::forms
