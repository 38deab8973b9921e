#include "framework/forms/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>

#if defined(CORVALA_HAVE_LIBJPEG)
#include <jpeglib.h>
#include <jerror.h>
#endif

namespace corvala::forms {
namespace {

#if defined(CORVALA_HAVE_LIBJPEG)
struct ErrorJump {
  jpeg_error_mgr manager;
  jmp_buf back;
  bool dataEnded = false;
};

// libjpeg ends the process on an error by default; a damaged file must only
// fail the decode.
void OnJpegError(j_common_ptr info) {
  longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

// Messages are not shown; the two that say the coded data ran out (at the
// end of the file, or at a marker in the middle of a scan) are noted: what
// follows would be decoded from nothing.
void OnJpegMessage(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
    reinterpret_cast<ErrorJump*>(info->err)->dataEnded = true;
  }
}

// What libjpeg may set aside for a picture it must hold whole (a
// progressive one): a few hundred bytes could otherwise ask for gigabytes.
constexpr long kMaxDecoderMemory = 512L << 20;

// The rows after the data ran out.
constexpr uint32_t kMissingPixel = 0xFF808080u;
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
  error.manager.emit_message = OnJpegMessage;
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Refused from the header, before libjpeg sets aside its own buffers.
  if (!PictureSizeFits(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  if (!PictureSizeFits(width, height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Grey from the start, so that rows the data never reaches need no second
  // pass over what may be a gigabyte.
  if (!AllocatePixels(pixels, static_cast<size_t>(width) * static_cast<size_t>(height), kMissingPixel)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  row.resize(static_cast<size_t>(width) * 4);
  // A file cut short, or forged to name a large picture over a few bytes,
  // runs out of data: libjpeg would go on decoding every remaining row
  // from nothing (seconds for a picture of a hundred million pixels), so
  // the decode stops there and the rest stays grey.
  while (info.output_scanline < info.output_height && !error.dataEnded) {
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
  if (info.output_scanline < info.output_height) {
    jpeg_abort_decompress(&info);
  } else {
    jpeg_finish_decompress(&info);
  }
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
