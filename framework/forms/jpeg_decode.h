#pragma once
// JPEG decoding through libjpeg, kept behind one function.
#include <cstddef>

#include "framework/forms/image.h"

namespace corvala::forms {

bool LooksLikeJpeg(const unsigned char* data, size_t size);
// False, with `out` empty, for a damaged file or when the build carries no
// JPEG decoder. Pixels come out opaque.
bool DecodeJpeg(const unsigned char* data, size_t size, Image& out);

}  // namespace corvala::forms
