#pragma once
// BMP pixels to a PNG file through libpng. Pure logic: no windows.h.
#include "framework/codepage.h"

namespace corvala {

// The picture of uncompressed 24- or 32-bit BMP file bytes as an RGB PNG
// (the fourth byte of 32-bit pixels is padding, not alpha, so it is
// dropped). Empty for bytes that do not pass the BMP checks, for other bit
// counts, or when the encoder fails.
Bytes BmpBytesToPng(const Bytes& bmp);

}  // namespace corvala
