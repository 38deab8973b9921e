// The picture decoder's PNG half (Dravesh shows a server's PNG reply with
// it): any bytes behind a PNG signature.
#include <cstdlib>

#include "framework/forms/png_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvala::forms::Image image;
  if (corvala::forms::DecodePng(data, size, image)) {
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) abort();
  }
  return 0;
}
