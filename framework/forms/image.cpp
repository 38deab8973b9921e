#include "framework/forms/image.h"

#include <exception>

namespace corvala::forms {

// Checks picture sizes and allocates pixel memory without letting allocation failures escape.
bool PictureSizeFits(long long width, long long height) {
  // The side checks run first, so both casts are positive and the product is at most 16384 × 16384
  // = 2^28, which fits even a 32-bit size_t.
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         static_cast<size_t>(width) * static_cast<size_t>(height) <= kMaxPicturePixels;
}

bool AllocatePixels(std::vector<uint32_t>& pixels, size_t count, uint32_t fill) {
  try {
    // assign both sizes and fills the vector, so on success every pixel holds fill.
    pixels.assign(count, fill);
    return true;
  } catch (const std::exception&) {  // bad_alloc, or length_error past max_size
    pixels.clear();
    return false;
  }
}

}  // namespace corvala::forms
