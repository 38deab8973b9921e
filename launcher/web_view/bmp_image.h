#pragma once
// The BMP file image of a page snapshot: a 14-byte file header, a 40-byte
// information header and the engine's 32-bit pixels, rows top to bottom.
#include <cstddef>
#include <cstdint>

#include "framework/codepage.h"

namespace corvala::web_view {

constexpr size_t kBmpHeadersSize = 54;
// Beyond this a snapshot is refused: a page that claims a larger content
// size would otherwise ask for a buffer no launcher can hold.
constexpr uint64_t kMaxSnapshotImageBytes = uint64_t{256} << 20;

// Bytes of width x height 32-bit pixels; 0 when either side is not positive
// or the image would exceed kMaxSnapshotImageBytes.
size_t SnapshotImageSize(int width, int height);

// The file: headers for width x height (height stored negative), then
// `pixels` unchanged; they must hold SnapshotImageSize(width, height) bytes.
Bytes MakeBmpFile(int width, int height, const Bytes& pixels);

}  // namespace corvala::web_view
