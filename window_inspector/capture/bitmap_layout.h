#pragma once
// The packed bitmap and BMP file layouts, as plain bytes: information and
// file headers, strides, the standard palettes, and the checks that BMP file
// bytes from outside must pass before anything is copied out of them.
// Pure logic: no windows.h, so it is tested without a display.
#include <cstddef>
#include <cstdint>

#include "framework/codepage.h"

namespace corvala::bitmap_layout {

constexpr size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr size_t kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr uint16_t kBmpFileType = 0x4D42;  // "BM"

// The fields of a 40-byte information header, in their order.
struct InfoHeaderFields {
  uint32_t size = kInfoHeaderSize;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows bottom-up
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;
};

// The fields of a 14-byte file header.
struct FileHeaderFields {
  uint16_t type = kBmpFileType;
  uint32_t size = 0;
  uint16_t reserved1 = 0;
  uint16_t reserved2 = 0;
  uint32_t pixelOffset = 0;
};

// The palettes a packed bitmap of 1, 4 or 8 bits per pixel carries, as
// colour entries of 4 bytes (blue, green, red, 0).
struct Palettes {
  Bytes two;        // black, white
  Bytes sixteen;    // the 16 standard colours
  Bytes twoFiftySix;  // the 256-entry halftone table
};
Palettes BuildPalettes();

Bytes InfoHeaderBytes(const InfoHeaderFields& fields);
Bytes FileHeaderBytes(const FileHeaderFields& fields);
// Reads the 40 bytes at `data`; false when fewer than 40 bytes are there.
bool ReadInfoHeader(const uint8_t* data, size_t size, InfoHeaderFields& out);

// ((bits + 31) div 32) x 4; 0 for a negative count.
uint32_t StrideForBitCount(int64_t bitsPerRow);
// Colour entries for a bit count: 1 -> 2, 4 -> 16, 8 -> 256, else 0.
int PaletteColorCountForBits(int bitCount);
// The same for the 16-bit bit count at offset 14 of an information header;
// 0 when `size` does not reach it.
int PaletteColorCount(const uint8_t* header, size_t size);
// 1, 4, 8, 16, 24 or 32.
bool IsSupportedBitCount(int bitCount);

// The packed bitmap ("data bytes"): 40-byte information header, palette,
// pixel rows bottom row first. Empty `data` reads as 0 everywhere.
// False, leaving `data` empty, for an unsupported bit count, a size that is
// not above 0 or a picture too large to hold.
bool PrepareBitmapData(int width, int height, int bitCount, const Palettes& palettes, Bytes& data);
int32_t HeaderWidth(const Bytes& data);
int32_t HeaderHeight(const Bytes& data);
int HeaderBitCount(const Bytes& data);
uint32_t HeaderStride(const Bytes& data);
size_t PaletteSize(const Bytes& data);        // bytes
size_t PaletteOffset(const Bytes& data);      // 40, or 0 when there is no palette
size_t PixelDataOffset(const Bytes& data);    // 40 + palette size
size_t PixelDataSize(const Bytes& data);      // stride x height
// True when `data` is exactly a header (planes 1, a supported bit count, a
// size above 0), its palette and its rows.
bool IsConsistent(const Bytes& data);
// "BM", file size 14 + data length, two zero reserved fields, pixel offset
// 54 + palette size, then the data bytes. Empty for empty data.
Bytes BmpFileBytes(const Bytes& data);

// Where the parts of BMP file bytes lie, after the checks below.
struct BmpFileLayout {
  int32_t width = 0;
  int32_t height = 0;
  int bitCount = 0;
  uint32_t infoSize = 0;       // the file's information size field
  uint32_t stride = 0;
  size_t paletteOffset = 0;   // offsets into the file bytes
  size_t paletteSize = 0;
  size_t rowsOffset = 0;
  size_t rowsSize = 0;
};
enum class BmpCheck {
  kOk,
  kTooShortForHeaders,   // fewer than 14 + 40 bytes
  kBadInfoSize,          // information size field below 40
  kBadSize,              // width or height not above 0
  kBadBitCount,          // not 1, 4, 8, 16, 24 or 32
  kTooShortForPixels,    // fewer bytes than headers + palette + rows
};
// Reads the 32-bit width and height at offsets 18 and 22 and the 16-bit bit
// count at 28; the palette and the rows are the last bytes of the file (rows
// last), which is where every writer of uncompressed BMPs puts them.
BmpCheck CheckBmpFile(const uint8_t* file, size_t size, BmpFileLayout& out);
inline BmpCheck CheckBmpFile(const Bytes& file, BmpFileLayout& out) {
  return CheckBmpFile(file.data(), file.size(), out);
}

// The screenshot file layout: file header, a 44-byte information block (the
// 40-byte header with its size field saying 44, then one zero colour entry),
// then the pixel rows. `info` holds what the pixel read filled in; its size
// field is ignored. Empty when `pixels` is empty.
constexpr size_t kCaptureInfoSize = 44;
Bytes CaptureFileBytes(const InfoHeaderFields& info, const Bytes& pixels);

}  // namespace corvala::bitmap_layout
