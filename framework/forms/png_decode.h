#pragma once
// PNG decoding through libpng, kept behind one function.
#include <cstddef>

#include "framework/forms/image.h"

namespace corvala::forms {

// True when `data` starts with the PNG signature.
bool LooksLikePng(const unsigned char* data, size_t size);
// Decodes a whole PNG file held in memory. False, with `out` empty, for a
// damaged or truncated file, or when the build carries no PNG decoder.
bool DecodePng(const unsigned char* data, size_t size, Image& out);

}  // namespace corvala::forms
