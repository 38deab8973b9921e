#pragma once
// What the skin library reports through its SkinH_GetState export, so a
// caller can see whether an attach took effect.
#include <stdint.h>

struct SkinHState {
  uint32_t attached;        // 1 once SkinH_AttachRes accepted a skin file
  uint32_t background;      // COLORREF painted behind skinned windows
  uint32_t frame;           // COLORREF of the one-pixel line along their edge
  uint32_t windowsSkinned;  // windows subclassed since the attach
};
