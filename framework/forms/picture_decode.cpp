/*
 * Chooses a decoder from the data's leading signature, trying PNG, JPEG, BMP, then GIF. `out` is
 * cleared first, and unrecognised data returns false.
 */
#include "framework/forms/image.h"
#include "framework/forms/jpeg_decode.h"
#include "framework/forms/png_decode.h"
#include "framework/forms/system_picture_decode.h"

namespace corvala::forms {

bool DecodePicture(const unsigned char* data, size_t size, Image& out) {
  out = Image{};
  if (LooksLikePng(data, size)) return DecodePng(data, size, out);
  if (LooksLikeJpeg(data, size)) return DecodeJpeg(data, size, out);
  if (LooksLikeBmp(data, size)) return DecodeBmp(data, size, out);
  if (LooksLikeGif(data, size)) return DecodeGif(data, size, out);
  return false;
}

}  // namespace corvala::forms
