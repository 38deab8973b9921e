#include "framework/forms/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>

#if defined(CORVALA_HAVE_LIBJPEG)
#include <jpeglib.h>
#endif

namespace corvala::forms {
namespace {

#if defined(CORVALA_HAVE_LIBJPEG)
struct ErrorJump {
  jpeg_error_mgr manager;
  jmp_buf back;
};

// libjpeg ends the process on an error by default; a damaged file must only
// fail the decode.
void OnJpegError(j_common_ptr info) {
  longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

void Quiet(j_common_ptr, int) {}
#endif

}  // namespace

bool LooksLikeJpeg(const unsigned char* data, size_t size) {
  return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpeg(const unsigned char* data, size_t size, Image& out) {
  out = Image{};
  if (!LooksLikeJpeg(data, size)) return false;
#if defined(CORVALA_HAVE_LIBJPEG)
  // Everything with a destructor lives before the jump point.
  std::vector<uint32_t> pixels;
  std::vector<unsigned char> row;
  jpeg_decompress_struct info{};
  ErrorJump error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.emit_message = Quiet;
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (!AllocatePixels(pixels, static_cast<size_t>(width) * static_cast<size_t>(height))) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  row.resize(static_cast<size_t>(width) * 4);
  while (info.output_scanline < info.output_height) {
    uint32_t* target = pixels.data() + static_cast<size_t>(info.output_scanline) * width;
    JSAMPROW rows[1] = {row.data()};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row.data() + static_cast<size_t>(x) * 4;
      uint32_t b = p[0], g = p[1], r = p[2];
      if (cmyk) {
        // Adobe writes CMYK inverted: each value is already 255 - ink.
        uint32_t k = p[3];
        r = p[0] * k / 255;
        g = p[1] * k / 255;
        b = p[2] * k / 255;
      }
      target[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  out.width = width;
  out.height = height;
  out.pixels = std::move(pixels);
  return true;
#else
  return false;
#endif
}

}  // namespace corvala::forms
