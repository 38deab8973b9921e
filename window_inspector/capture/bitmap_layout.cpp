/*
 * Builds, reads and checks the byte layout of packed bitmaps (an info header, a colour table for
 * 1-, 4- and 8-bit depths, then pixel rows) and of the BMP files that wrap them in a file header.
 * Every multi-byte field is little-endian, written by Put16/Put32 and read back by Get16/Get32.
 * PrepareBitmapData makes a zero-filled packed bitmap using a palette from BuildPalettes. The
 * Header*, Palette* and PixelData* functions find its parts again from the header alone, and
 * IsConsistent checks that those parts add up to the buffer's length. BmpFileBytes and
 * CaptureFileBytes put a file header in front, and CheckBmpFile validates a file's headers against
 * its size before it gives out offsets.
 */
#include "window_inspector/capture/bitmap_layout.h"

#include <cstring>
#include <limits>

namespace corvala::bitmap_layout {
namespace {

// A packed bitmap larger than this is refused rather than allocated: it keeps
// stride x height far from overflow, and forged header fields from
// exhausting memory.
constexpr uint64_t kMaxPixelBytes = 512ull * 1024 * 1024;

// Low byte first: 0x1234 is written as 34 12.
void Put16(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Each entry is four bytes: blue, green, red, then a zero.
void PutEntry(Bytes& palette, uint8_t red, uint8_t green, uint8_t blue) {
  palette.push_back(blue);
  palette.push_back(green);
  palette.push_back(red);
  palette.push_back(0);
}

// Rows of a width x height bitmap; 0 when the size is not above 0 or the
// rows would exceed kMaxPixelBytes.
uint64_t RowsSize(int64_t width, int64_t height, int bitCount, uint32_t& stride) {
  // Cleared first, so callers see stride 0 on every failing path.
  stride = 0;
  if (width <= 0 || height <= 0) return 0;
  // For example, width 100 at 24 bits is 2400 bits, a stride of 300 bytes, so 100 rows need 30000
  // bytes.
  uint64_t bits = static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount);
  if (bits > std::numeric_limits<uint32_t>::max()) return 0;
  stride = StrideForBitCount(static_cast<int64_t>(bits));
  uint64_t rows = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
  return rows <= kMaxPixelBytes ? rows : 0;
}

}  // namespace

Palettes BuildPalettes() {
  Palettes p;
  PutEntry(p.two, 0, 0, 0);
  PutEntry(p.two, 255, 255, 255);

  static constexpr uint8_t kSixteen[16][3] = {
      {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
      {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
      {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  for (const auto& c : kSixteen) PutEntry(p.sixteen, c[0], c[1], c[2]);

  static constexpr uint8_t kFirstTen[10][3] = {
      {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
  static constexpr uint8_t kLastTen[10][3] = {
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
  for (const auto& c : kFirstTen) PutEntry(p.twoFiftySix, c[0], c[1], c[2]);
  // Entries 10 to 245 fill the middle. Red is 32 times (k mod 8), green is 32 times ((k/8) mod 8),
  // and blue is 64 times (k/64); k = 10 gives red 64, green 32, blue 0.
  for (int k = 10; k < 246; ++k) {
    PutEntry(p.twoFiftySix, static_cast<uint8_t>(32 * (k % 8)), static_cast<uint8_t>(32 * ((k / 8) % 8)),
             static_cast<uint8_t>(64 * (k / 64)));
  }
  for (const auto& c : kLastTen) PutEntry(p.twoFiftySix, c[0], c[1], c[2]);
  return p;
}

// The eleven fields in order make 40 bytes; a negative width, height or resolution is stored in
// two's complement.
Bytes InfoHeaderBytes(const InfoHeaderFields& f) {
  Bytes out;
  out.reserve(kInfoHeaderSize);
  Put32(out, f.size);
  Put32(out, static_cast<uint32_t>(f.width));
  Put32(out, static_cast<uint32_t>(f.height));
  Put16(out, f.planes);
  Put16(out, f.bitCount);
  Put32(out, f.compression);
  Put32(out, f.imageSize);
  Put32(out, static_cast<uint32_t>(f.xPelsPerMeter));
  Put32(out, static_cast<uint32_t>(f.yPelsPerMeter));
  Put32(out, f.colorsUsed);
  Put32(out, f.colorsImportant);
  return out;
}

// Five fields of 2+4+2+2+4 bytes make 14 bytes.
Bytes FileHeaderBytes(const FileHeaderFields& f) {
  Bytes out;
  out.reserve(kFileHeaderSize);
  Put16(out, f.type);
  Put32(out, f.size);
  Put16(out, f.reserved1);
  Put16(out, f.reserved2);
  Put32(out, f.pixelOffset);
  return out;
}

// Reads fixed offsets without judging the values; it fails only on a null or too-short buffer.
bool ReadInfoHeader(const uint8_t* data, size_t size, InfoHeaderFields& out) {
  if (!data || size < kInfoHeaderSize) return false;
  out.size = Get32(data);
  out.width = static_cast<int32_t>(Get32(data + 4));
  out.height = static_cast<int32_t>(Get32(data + 8));
  out.planes = Get16(data + 12);
  out.bitCount = Get16(data + 14);
  out.compression = Get32(data + 16);
  out.imageSize = Get32(data + 20);
  out.xPelsPerMeter = static_cast<int32_t>(Get32(data + 24));
  out.yPelsPerMeter = static_cast<int32_t>(Get32(data + 28));
  out.colorsUsed = Get32(data + 32);
  out.colorsImportant = Get32(data + 36);
  return true;
}

// Rounds bits up to whole 32-bit words, then counts 4 bytes per word: 1 bit gives 4, 33 bits give
// 8, and a negative count gives 0.
uint32_t StrideForBitCount(int64_t bitsPerRow) {
  if (bitsPerRow < 0) return 0;
  return static_cast<uint32_t>(((bitsPerRow + 31) / 32) * 4);
}

int PaletteColorCountForBits(int bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// The bit count is at offset 14, so 16 bytes are needed.
int PaletteColorCount(const uint8_t* header, size_t size) {
  if (!header || size < 16) return 0;
  return PaletteColorCountForBits(Get16(header + 14));
}

bool IsSupportedBitCount(int bitCount) {
  switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: return true;
    default: return false;
  }
}

bool PrepareBitmapData(int width, int height, int bitCount, const Palettes& palettes, Bytes& data) {
  data.clear();
  if (!IsSupportedBitCount(bitCount)) return false;
  uint32_t stride = 0;
  uint64_t rows = RowsSize(width, height, bitCount, stride);
  if (rows == 0) return false;
  InfoHeaderFields fields;
  fields.width = width;
  fields.height = height;
  fields.bitCount = static_cast<uint16_t>(bitCount);
  data = InfoHeaderBytes(fields);
  const Bytes* palette = bitCount == 1 ? &palettes.two
                         : bitCount == 4 ? &palettes.sixteen
                         : bitCount == 8 ? &palettes.twoFiftySix
                                         : nullptr;
  // 0 for 16, 24 and 32 bits, which have no palette.
  size_t paletteSize = static_cast<size_t>(PaletteColorCountForBits(bitCount)) * 4;
  if (palette) {
    Bytes entries = *palette;
    entries.resize(paletteSize, 0);  // a palette built short still gives a full table
    data.insert(data.end(), entries.begin(), entries.end());
  }
  // The pixel rows are appended as zeros after the header and any palette.
  data.resize(data.size() + static_cast<size_t>(rows), 0);
  return true;
}

int32_t HeaderWidth(const Bytes& data) {
  return data.size() >= kInfoHeaderSize ? static_cast<int32_t>(Get32(data.data() + 4)) : 0;
}

int32_t HeaderHeight(const Bytes& data) {
  return data.size() >= kInfoHeaderSize ? static_cast<int32_t>(Get32(data.data() + 8)) : 0;
}

int HeaderBitCount(const Bytes& data) {
  return data.size() >= kInfoHeaderSize ? Get16(data.data() + 14) : 0;
}

uint32_t HeaderStride(const Bytes& data) {
  if (data.size() < kInfoHeaderSize) return 0;
  // Sign-extended, so a negative width gives negative bits and a stride of 0.
  int64_t width = static_cast<int32_t>(Get32(data.data() + 4));
  int64_t planes = Get16(data.data() + 12);
  int64_t bits = Get16(data.data() + 14);
  return StrideForBitCount(width * planes * bits);
}

size_t PaletteSize(const Bytes& data) {
  if (data.size() < kInfoHeaderSize) return 0;
  return static_cast<size_t>(PaletteColorCount(data.data(), data.size())) * 4;
}

// The palette sits right after the header; 0 means there is none.
size_t PaletteOffset(const Bytes& data) {
  return PaletteSize(data) ? kInfoHeaderSize : 0;
}

size_t PixelDataOffset(const Bytes& data) {
  return data.size() >= kInfoHeaderSize ? kInfoHeaderSize + PaletteSize(data) : 0;
}

size_t PixelDataSize(const Bytes& data) {
  int32_t height = HeaderHeight(data);
  // A height of 0 or below gives 0.
  if (height <= 0) return 0;
  return static_cast<size_t>(HeaderStride(data)) * static_cast<size_t>(height);
}

bool IsConsistent(const Bytes& data) {
  if (data.size() < kInfoHeaderSize || HeaderWidth(data) <= 0 || HeaderHeight(data) <= 0) return false;
  // Planes other than 1 would make the header's stride differ from the rows
  // a DIB section of that bit count holds.
  if (Get16(data.data() + 12) != 1 || !IsSupportedBitCount(HeaderBitCount(data))) return false;
  // For example, a 2x2 image at 8 bits needs the header, a 1024-byte palette and 2 rows of stride
  // 4, with no bytes left over.
  return PixelDataOffset(data) + PixelDataSize(data) == data.size();
}

Bytes BmpFileBytes(const Bytes& data) {
  if (data.empty()) return {};
  FileHeaderFields file;
  // The pixel offset assumes the info header is exactly kInfoHeaderSize bytes, which
  // PrepareBitmapData always writes.
  file.size = static_cast<uint32_t>(kFileHeaderSize + data.size());
  file.pixelOffset = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + PaletteSize(data));
  Bytes out = FileHeaderBytes(file);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

BmpCheck CheckBmpFile(const uint8_t* file, size_t size, BmpFileLayout& out) {
  out = BmpFileLayout{};
  if (!file || size < kFileHeaderSize + kInfoHeaderSize) return BmpCheck::kTooShortForHeaders;
  InfoHeaderFields info;
  // Its result is not checked, because the size test above already ensures enough bytes.
  ReadInfoHeader(file + kFileHeaderSize, size - kFileHeaderSize, info);
  if (info.size < kInfoHeaderSize) return BmpCheck::kBadInfoSize;
  if (info.width <= 0 || info.height <= 0) return BmpCheck::kBadSize;
  if (!IsSupportedBitCount(info.bitCount)) return BmpCheck::kBadBitCount;
  uint32_t stride = 0;
  uint64_t rows = RowsSize(info.width, info.height, info.bitCount, stride);
  uint64_t palette = static_cast<uint64_t>(PaletteColorCountForBits(info.bitCount)) * 4;
  // Summed in 64 bits so that a huge info size cannot wrap around. Extra bytes are allowed,
  // because the parts are placed from the end of the file.
  if (rows == 0 || kFileHeaderSize + uint64_t{info.size} + palette + rows > size) {
    return BmpCheck::kTooShortForPixels;
  }
  out.width = info.width;
  out.height = info.height;
  out.bitCount = info.bitCount;
  out.infoSize = info.size;
  out.stride = stride;
  out.rowsSize = static_cast<size_t>(rows);
  // Rows take the last bytes and the palette lies just before them. For a 400-byte 24-bit 10x10
  // file, the stride is 32 and the rows are 320, so rowsOffset and paletteOffset are both 80.
  out.rowsOffset = size - out.rowsSize;
  out.paletteSize = static_cast<size_t>(palette);
  out.paletteOffset = out.rowsOffset - out.paletteSize;
  return BmpCheck::kOk;
}

Bytes CaptureFileBytes(const InfoHeaderFields& info, const Bytes& pixels) {
  if (pixels.empty()) return {};
  InfoHeaderFields block = info;
  // The info header claims kCaptureInfoSize bytes; the bytes past the written fields are filled
  // with zeros below.
  block.size = kCaptureInfoSize;
  FileHeaderFields file;
  // The pixels start after the file header and the whole capture info block.
  file.pixelOffset = static_cast<uint32_t>(kCaptureInfoSize + kFileHeaderSize);
  file.size = static_cast<uint32_t>(file.pixelOffset + pixels.size());
  Bytes out = FileHeaderBytes(file);
  Bytes header = InfoHeaderBytes(block);
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), kCaptureInfoSize - kInfoHeaderSize, 0);  // the one colour entry
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

}  // namespace corvala::bitmap_layout
