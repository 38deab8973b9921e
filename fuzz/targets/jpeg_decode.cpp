// The picture decoder's JPEG half (Dravesh shows a server's JPEG reply with
// it): any bytes behind a JPEG start marker.
#include <cstdlib>

#include "framework/forms/jpeg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvala::forms::Image image;
  if (corvala::forms::DecodeJpeg(data, size, image)) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
      abort();
    }
  } else if (!image.pixels.empty()) {
    abort();
  }
  return 0;
}
