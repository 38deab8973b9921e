#pragma once
// How the host window's input messages become the engine's event arguments.
#include <cstdint>

namespace corvala::web_view {

// Bit 14 of the key message's high word (the key was down before) and bit 8
// (an extended key), at the same places in the engine's key flags.
inline unsigned KeyFlags(intptr_t lParam) {
  unsigned high = (static_cast<uintptr_t>(lParam) >> 16) & 0xFFFF;
  return high & (0x4000 | 0x0100);
}

// The control, shift and button bits of a mouse message's wParam (of its
// low word in the wheel message), which the engine's mouse flags share.
inline unsigned MouseFlags(uintptr_t wParam) {
  constexpr unsigned kKept = 0x08 | 0x04 | 0x01 | 0x10 | 0x02;
  return static_cast<unsigned>(wParam & 0xFFFF) & kKept;
}

// Pointer positions are two signed 16-bit values: left of or above the
// window (during a captured drag) they are negative.
inline int PointX(intptr_t lParam) { return static_cast<int16_t>(static_cast<uintptr_t>(lParam) & 0xFFFF); }
inline int PointY(intptr_t lParam) {
  return static_cast<int16_t>((static_cast<uintptr_t>(lParam) >> 16) & 0xFFFF);
}
// The wheel's delta: the high word of wParam, signed.
inline int WheelDelta(uintptr_t wParam) { return static_cast<int16_t>((wParam >> 16) & 0xFFFF); }

}  // namespace corvala::web_view
