#pragma once
// The skin file: a short text we carry, for example
//   CorvalaSkin 1
//   background=EEF1F5
//   frame=5B7DA8
// Colours are RRGGBB in hex. Every key must appear exactly once; anything
// else makes the whole file invalid, so a damaged file applies nothing.
#include <stdint.h>

namespace skinh {

struct SkinColours {
  uint32_t background = 0;  // COLORREF (0x00BBGGRR)
  uint32_t frame = 0;
};

// False for a missing, truncated or malformed file; `colours` is then untouched.
bool ParseSkinFile(const unsigned char* data, long length, SkinColours& colours);

}  // namespace skinh
