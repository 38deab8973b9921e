/*
 * Turns a snapshot's raw 32-bit pixels into an in-memory BMP file. Header fields are written
 * little-endian byte by byte, so the layout never depends on struct packing.
 */
#include "launcher/web_view/bmp_image.h"

#include <algorithm>

namespace corvala::web_view {
namespace {

constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

void Put16(Bytes& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(Bytes& out, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

size_t SnapshotImageSize(int width, int height) {
  // A 0 result doubles as refusal.
  if (width <= 0 || height <= 0) return 0;
  // Computed in 64 bits so the product cannot overflow int; e.g. 10000 x 10000 gives 400,000,000
  // bytes, above 268,435,456, so 0.
  uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
  if (bytes > kMaxSnapshotImageBytes) return 0;
  return static_cast<size_t>(bytes);
}

Bytes MakeBmpFile(int width, int height, const Bytes& pixels) {
  const uint32_t imageSize = static_cast<uint32_t>(pixels.size());
  Bytes file(kBmpHeadersSize + pixels.size(), 0);
  Put16(file, 0, 0x4D42);  // "BM"
  // Total file size: e.g. a 2 x 2 image has 16 pixel bytes and 70 bytes in all, and offset 10 says
  // the pixels start right after the 54 header bytes.
  Put32(file, 2, imageSize + kBmpHeadersSize);
  Put32(file, 10, kBmpHeadersSize);
  Put32(file, 14, 40);
  Put32(file, 18, static_cast<uint32_t>(width));
  Put32(file, 22, static_cast<uint32_t>(-height));  // negative: rows top to bottom
  Put16(file, 26, 1);
  Put16(file, 28, 32);
  Put32(file, 30, 0);  // uncompressed
  Put32(file, 34, imageSize);
  Put32(file, 38, kPixelsPerMetre);
  Put32(file, 42, kPixelsPerMetre);
  std::copy(pixels.begin(), pixels.end(), file.begin() + kBmpHeadersSize);
  return file;
}

}  // namespace corvala::web_view
