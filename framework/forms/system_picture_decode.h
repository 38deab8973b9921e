#pragma once
// Picture files the system decodes: BMP through GDI, GIF through the OLE
// picture object (IPicture). Pixels as in image.h.
#include <cstddef>

#include "framework/forms/image.h"

namespace corvala::forms {

bool LooksLikeBmp(const unsigned char* data, size_t size);
bool LooksLikeGif(const unsigned char* data, size_t size);
// False, with `out` empty, for a damaged or unsupported file.
bool DecodeBmp(const unsigned char* data, size_t size, Image& out);
// The first frame; transparent pixels come out with alpha 0.
bool DecodeGif(const unsigned char* data, size_t size, Image& out);

}  // namespace corvala::forms
