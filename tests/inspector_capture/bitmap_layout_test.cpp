/*
 * Exercises the bitmap_layout free functions, which build, read and check packed bitmap bytes.
 * BuildPalettes supplies the colour tables for 1-, 4- and 8-bit data. PrepareBitmapData uses them
 * to lay out a 40-byte information header, then any palette, then the pixel rows. The header
 * accessors, IsConsistent and BmpFileBytes read that same buffer, and BmpFileBytes puts a 14-byte
 * file header in front of it. CaptureFileBytes builds files with a 44-byte information header
 * instead, and CheckBmpFile takes either kind of file apart into a BmpFileLayout, or says which
 * check failed.
 */
#include "window_inspector/capture/bitmap_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace corvala::bitmap_layout {
namespace {

// Reads little-endian. The top byte is widened to uint32_t first, because an int shifted left by
// 24 would overflow for bytes of 128 and up. For example, bytes 0x36 0x04 0 0 read as 1078.
uint32_t Read32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// Lowest byte first, so the file signature 'B','M' reads as 0x4D42.
uint16_t Read16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Stores the lowest byte first. For example, 0x10002 becomes 02 00 01 00.
void Write32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Write16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Entry k of a palette as (red, green, blue).
std::tuple<int, int, int> Entry(const Bytes& palette, int k) {
  // Palette entries are stored as blue, green, red, reserved, so entry k starts at byte 4k and is
  // reordered here. Entry 1, for example, reads bytes 6, 5 and 4.
  return {palette[k * 4 + 2], palette[k * 4 + 1], palette[k * 4]};
}

// The stride is the bit count rounded up to whole 32-bit words, times 4. For example, 33 x 1 = 33
// bits needs 2 words, so 8 bytes; 3 x 24 = 72 bits needs 3 words, so 12; 5 x 4 = 20 bits needs 1
// word, so 4.
TEST(BitmapStride, RoundsRowsUpToWholeDoubleWords) {
  struct Case { int width; int bits; uint32_t stride; };
  const Case cases[] = {
      {33, 1, 8}, {32, 1, 4}, {1, 1, 4}, {3, 24, 12}, {4, 24, 12}, {5, 4, 4},
      {9, 4, 8},  {3, 8, 4},  {5, 8, 8}, {3, 16, 8},  {16, 32, 64}, {100, 32, 400}};
  for (const Case& c : cases) {
    EXPECT_EQ(StrideForBitCount(int64_t{c.width} * c.bits), c.stride) << c.width << " x " << c.bits;
  }
  // Zero and negative bit counts give a stride of 0 rather than wrapping to a large unsigned
  // value.
  EXPECT_EQ(StrideForBitCount(0), 0u);
  EXPECT_EQ(StrideForBitCount(-5), 0u);
}

TEST(BitmapPalettes, HoldTheStandardColours) {
  Palettes p = BuildPalettes();
  // The tables hold 2, 16 and 256 entries of 4 bytes each.
  ASSERT_EQ(p.two.size(), 8u);
  ASSERT_EQ(p.sixteen.size(), 64u);
  ASSERT_EQ(p.twoFiftySix.size(), 1024u);
  EXPECT_EQ(Entry(p.two, 0), std::make_tuple(0, 0, 0));
  EXPECT_EQ(Entry(p.two, 1), std::make_tuple(255, 255, 255));
  EXPECT_EQ(Entry(p.sixteen, 1), std::make_tuple(128, 0, 0));
  EXPECT_EQ(Entry(p.sixteen, 8), std::make_tuple(192, 192, 192));
  EXPECT_EQ(Entry(p.sixteen, 12), std::make_tuple(0, 0, 255));
  EXPECT_EQ(Entry(p.sixteen, 15), std::make_tuple(255, 255, 255));
  EXPECT_EQ(Entry(p.twoFiftySix, 8), std::make_tuple(192, 220, 192));
  EXPECT_EQ(Entry(p.twoFiftySix, 9), std::make_tuple(166, 202, 240));
  // 10 to 245: 32 x (k mod 8), 32 x ((k div 8) mod 8), 64 x (k div 64).
  EXPECT_EQ(Entry(p.twoFiftySix, 10), std::make_tuple(64, 32, 0));
  // k = 131: 131 mod 8 = 3 gives 96; (131 div 8) mod 8 = 16 mod 8 = 0 gives 0; 131 div 64 = 2
  // gives 128.
  EXPECT_EQ(Entry(p.twoFiftySix, 131), std::make_tuple(96, 0, 128));
  // k = 245: 5 gives 160, 30 mod 8 = 6 gives 192, and 3 gives 192. This is the last entry of the
  // generated run.
  EXPECT_EQ(Entry(p.twoFiftySix, 245), std::make_tuple(160, 192, 192));
  EXPECT_EQ(Entry(p.twoFiftySix, 246), std::make_tuple(255, 251, 240));
  EXPECT_EQ(Entry(p.twoFiftySix, 255), std::make_tuple(255, 255, 255));
  // Every reserved fourth byte of the 256-entry table must be zero.
  for (size_t i = 3; i < p.twoFiftySix.size(); i += 4) ASSERT_EQ(p.twoFiftySix[i], 0) << i;
}

// The total size is 40 + palette + stride x height. For example, 33 x 2 at 1 bit gives 40 + 8 + 8
// x 2 = 64 bytes.
TEST(BitmapData, LayoutPerBitCount) {
  Palettes palettes = BuildPalettes();
  struct Case { int width; int height; int bits; size_t palette; uint32_t stride; };
  const Case cases[] = {
      {33, 2, 1, 8, 8}, {5, 3, 4, 64, 4}, {3, 2, 8, 1024, 4},
      {3, 2, 16, 0, 8}, {3, 4, 24, 0, 12}, {16, 16, 32, 0, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    Bytes data;
    ASSERT_TRUE(PrepareBitmapData(c.width, c.height, c.bits, palettes, data));
    EXPECT_EQ(data.size(), 40 + c.palette + size_t{c.stride} * c.height);
    EXPECT_EQ(Read32(data, 0), 40u);
    EXPECT_EQ(HeaderWidth(data), c.width);
    EXPECT_EQ(HeaderHeight(data), c.height);
    // The planes field at offset 12 is always 1.
    EXPECT_EQ(Read16(data, 12), 1);
    EXPECT_EQ(HeaderBitCount(data), c.bits);
    // Offsets 16 to 39 hold compression, image size, resolutions and colour counts, and all of
    // them stay zero.
    for (size_t at = 16; at < 40; ++at) EXPECT_EQ(data[at], 0) << at;
    EXPECT_EQ(HeaderStride(data), c.stride);
    EXPECT_EQ(PaletteSize(data), c.palette);
    // With no palette the offset reads as 0, not as the 40 where a palette would begin.
    EXPECT_EQ(PaletteOffset(data), c.palette ? 40u : 0u);
    EXPECT_EQ(PixelDataOffset(data), 40 + c.palette);
    EXPECT_EQ(PixelDataSize(data), size_t{c.stride} * c.height);
    EXPECT_TRUE(IsConsistent(data));
    // The choice only matters when c.palette is non-zero. For 16, 24 and 32 bits the twoFiftySix
    // fallback is never compared.
    const Bytes& expected = c.bits == 1 ? palettes.two : c.bits == 4 ? palettes.sixteen : palettes.twoFiftySix;
    if (c.palette) {
      EXPECT_EQ(Bytes(data.begin() + 40, data.begin() + 40 + c.palette), expected);
    }
  }
}

// The data starts non-empty so the test can show that a refusal clears the output buffer.
TEST(BitmapData, RefusesUnsupportedBitCountsAndSizes) {
  Palettes palettes = BuildPalettes();
  Bytes data{1, 2, 3};
  for (int bits : {0, 2, 15, 31, 64}) {
    EXPECT_FALSE(PrepareBitmapData(4, 4, bits, palettes, data)) << bits;
    EXPECT_TRUE(data.empty());
  }
  EXPECT_FALSE(PrepareBitmapData(0, 4, 32, palettes, data));
  EXPECT_FALSE(PrepareBitmapData(4, -1, 32, palettes, data));
  // 2^20 x 2^20 pixels at 4 bytes each is 4 TiB.
  EXPECT_FALSE(PrepareBitmapData(1 << 20, 1 << 20, 32, palettes, data));  // far too large to hold
  EXPECT_TRUE(data.empty());
}

// Each spoil changes one thing in a good 3 x 2, 24-bit buffer: its length, planes, bit count or
// height. Any one of these must make the header and the size disagree.
TEST(BitmapData, ConsistentOnlyWhenHeaderAndSizeAgree) {
  Bytes good;
  ASSERT_TRUE(PrepareBitmapData(3, 2, 24, BuildPalettes(), good));
  struct Case { const char* what; std::function<void(Bytes&)> spoil; };
  const Case cases[] = {
      {"a byte more", [](Bytes& b) { b.push_back(0); }},
      {"a byte less", [](Bytes& b) { b.pop_back(); }},
      {"two planes", [](Bytes& b) { Write16(b, 12, 2); }},
      {"bit count 15", [](Bytes& b) { Write16(b, 14, 15); }},
      {"height 0", [](Bytes& b) { Write32(b, 8, 0); }},
      {"header only", [](Bytes& b) { b.resize(40); }},
  };
  EXPECT_TRUE(IsConsistent(good));
  for (const Case& c : cases) {
    Bytes data = good;
    c.spoil(data);
    EXPECT_FALSE(IsConsistent(data)) << c.what;
  }
}

// Every reader returns 0 or empty on short data instead of reading past the end.
TEST(BitmapData, EmptyDataReadsAsZero) {
  Bytes empty;
  EXPECT_EQ(HeaderWidth(empty), 0);
  EXPECT_EQ(HeaderHeight(empty), 0);
  EXPECT_EQ(HeaderBitCount(empty), 0);
  EXPECT_EQ(HeaderStride(empty), 0u);
  EXPECT_EQ(PaletteSize(empty), 0u);
  EXPECT_EQ(PixelDataSize(empty), 0u);
  EXPECT_EQ(PaletteColorCount(nullptr, 0), 0);
  EXPECT_TRUE(BmpFileBytes(empty).empty());
  // 15 bytes stop just before the second byte of the bit count at offsets 14 and 15, so the colour
  // count reads as 0.
  Bytes shortHeader(15, 0);
  EXPECT_EQ(PaletteColorCount(shortHeader.data(), shortHeader.size()), 0);
}

// 14 + 40 + 16 x 16 x 4 = 1078 bytes. The rows start at 54 because 32-bit data has no palette.
// Offset 6 holds the reserved words, which are zero.
TEST(BitmapFile, SixteenBySixteenAt32BitsIs1078Bytes) {
  Bytes data;
  ASSERT_TRUE(PrepareBitmapData(16, 16, 32, BuildPalettes(), data));
  Bytes file = BmpFileBytes(data);
  ASSERT_EQ(file.size(), 1078u);
  EXPECT_EQ(Read16(file, 0), 0x4D42);
  EXPECT_EQ(Read32(file, 2), 1078u);
  EXPECT_EQ(Read32(file, 6), 0u);
  EXPECT_EQ(Read32(file, 10), 54u);
  EXPECT_EQ(Bytes(file.begin() + 14, file.end()), data);
}

TEST(BitmapFile, PaletteMovesThePixelOffset) {
  struct Case { int bits; uint32_t offset; };
  // The pixel offset is 54 plus the palette size: 8 gives 62, 64 gives 118, 1024 gives 1078, and
  // no palette gives 54.
  for (Case c : {Case{1, 62}, Case{4, 118}, Case{8, 1078}, Case{24, 54}}) {
    Bytes data;
    ASSERT_TRUE(PrepareBitmapData(3, 2, c.bits, BuildPalettes(), data));
    Bytes file = BmpFileBytes(data);
    EXPECT_EQ(Read32(file, 10), c.offset) << c.bits;
    EXPECT_EQ(Read32(file, 2), file.size()) << c.bits;
  }
}

// Each field is written lowest byte first after 'B','M', so the distinct byte values show the
// order of every field.
TEST(BitmapFile, HeaderRecordsAsBytes) {
  FileHeaderFields file;
  file.size = 0x01020304;
  file.reserved1 = 0x0506;
  file.reserved2 = 0x0708;
  file.pixelOffset = 0x090A0B0C;
  EXPECT_EQ(FileHeaderBytes(file),
            (Bytes{'B', 'M', 4, 3, 2, 1, 6, 5, 8, 7, 0x0C, 0x0B, 0x0A, 0x09}));
  InfoHeaderFields info;
  info.width = -2;
  info.height = 7;
  info.bitCount = 24;
  info.colorsImportant = 9;
  // The record is always 40 bytes. A negative width survives the round trip, and 39 bytes are too
  // few for ReadInfoHeader.
  Bytes bytes = InfoHeaderBytes(info);
  ASSERT_EQ(bytes.size(), 40u);
  InfoHeaderFields back;
  ASSERT_TRUE(ReadInfoHeader(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.width, -2);
  EXPECT_EQ(back.height, 7);
  EXPECT_EQ(back.bitCount, 24);
  EXPECT_EQ(back.colorsImportant, 9u);
  EXPECT_FALSE(ReadInfoHeader(bytes.data(), 39, back));
}

// With a 44-byte information header: 14 + 44 + 100 x 50 x 4 = 20058 bytes, and the rows start at
// 14 + 44 = 58.
TEST(CaptureFile, HundredByFiftyAt32Bits) {
  InfoHeaderFields info;
  info.size = 40;
  info.width = 100;
  info.height = 50;
  info.bitCount = 32;
  info.imageSize = 100 * 50 * 4;
  Bytes pixels(info.imageSize, 0x7F);
  Bytes file = CaptureFileBytes(info, pixels);
  ASSERT_EQ(file.size(), 20058u);
  EXPECT_EQ(Read16(file, 0), 0x4D42);
  EXPECT_EQ(Read32(file, 2), 20058u);
  EXPECT_EQ(Read32(file, 6), 0u);
  EXPECT_EQ(Read32(file, 10), 58u);
  EXPECT_EQ(Read32(file, 14), 44u);
  EXPECT_EQ(Read32(file, 18), 100u);
  EXPECT_EQ(Read32(file, 22), 50u);
  EXPECT_EQ(Read16(file, 26), 1);
  EXPECT_EQ(Read16(file, 28), 32);
  EXPECT_EQ(Read32(file, 30), 0u);
  EXPECT_EQ(Read32(file, 34), 20000u);
  // Offsets 54 to 57 are the four bytes past a 40-byte header that the 44-byte size covers, and
  // they are zero.
  EXPECT_EQ(Read32(file, 54), 0u);
  EXPECT_EQ(file[58], 0x7F);
  // No pixel bytes means no file at all.
  EXPECT_TRUE(CaptureFileBytes(info, {}).empty());

  BmpFileLayout layout;
  ASSERT_EQ(CheckBmpFile(file, layout), BmpCheck::kOk);
  EXPECT_EQ(layout.rowsOffset, 58u);
  EXPECT_EQ(layout.infoSize, 44u);
}

// A valid 3 x 2 file at `bits`, from the class's own layout.
Bytes SampleFile(int bits) {
  Bytes data;
  PrepareBitmapData(3, 2, bits, BuildPalettes(), data);
  return BmpFileBytes(data);
}

// For every bit count the rows must end exactly at the end of the file. The palette offset reads
// 54 even when there is no palette.
TEST(BmpCheck, AcceptsEveryBitCountWithPaletteAndRowsAtTheEnd) {
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    Bytes file = SampleFile(bits);
    BmpFileLayout layout;
    ASSERT_EQ(CheckBmpFile(file, layout), BmpCheck::kOk) << bits;
    EXPECT_EQ(layout.width, 3);
    EXPECT_EQ(layout.height, 2);
    EXPECT_EQ(layout.bitCount, bits);
    EXPECT_EQ(layout.rowsOffset + layout.rowsSize, file.size());
    EXPECT_EQ(layout.rowsOffset, Read32(file, 10)) << bits;
    EXPECT_EQ(layout.paletteOffset, 54u) << bits;
  }
}

// Each case spoils a 3 x 2, 8-bit file of 14 + 40 + 1024 + 8 = 1086 bytes. A height of 0x10002 or
// a 0x7FFFFFFF square is not refused as a bad size; it fails because the rows cannot fit.
// 0x80000003 reads as negative and is a bad size.
TEST(BmpCheck, RefusesShortAndMalformedBytes) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
    BmpCheck expected;
  };
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, BmpCheck::kTooShortForHeaders},
      {"54 bytes", [](Bytes& b) { b.resize(53); }, BmpCheck::kTooShortForHeaders},
      {"one row byte missing", [](Bytes& b) { b.pop_back(); }, BmpCheck::kTooShortForPixels},
      {"headers only", [](Bytes& b) { b.resize(54); }, BmpCheck::kTooShortForPixels},
      {"palette cut", [](Bytes& b) { b.resize(54 + 1024); }, BmpCheck::kTooShortForPixels},
      {"width 0", [](Bytes& b) { Write32(b, 18, 0); }, BmpCheck::kBadSize},
      {"height negative", [](Bytes& b) { Write32(b, 22, static_cast<uint32_t>(-2)); }, BmpCheck::kBadSize},
      {"width negative in its high half", [](Bytes& b) { Write32(b, 18, 0x80000003u); }, BmpCheck::kBadSize},
      {"height above the 16-bit half", [](Bytes& b) { Write32(b, 22, 0x10002); }, BmpCheck::kTooShortForPixels},
      {"huge size", [](Bytes& b) { Write32(b, 18, 0x7FFFFFFF); Write32(b, 22, 0x7FFFFFFF); }, BmpCheck::kTooShortForPixels},
      {"bit count 2", [](Bytes& b) { Write16(b, 28, 2); }, BmpCheck::kBadBitCount},
      {"bit count 15", [](Bytes& b) { Write16(b, 28, 15); }, BmpCheck::kBadBitCount},
      {"bit count 0", [](Bytes& b) { Write16(b, 28, 0); }, BmpCheck::kBadBitCount},
      {"core header size", [](Bytes& b) { Write32(b, 14, 12); }, BmpCheck::kBadInfoSize},
      {"information size beyond the file", [](Bytes& b) { Write32(b, 14, 0xFFFFFFF0u); }, BmpCheck::kTooShortForPixels},
  };
  for (const Case& c : cases) {
    Bytes file = SampleFile(8);
    c.spoil(file);
    BmpFileLayout layout;
    EXPECT_EQ(CheckBmpFile(file, layout), c.expected) << c.what;
    // After any failure the layout reports no rows.
    EXPECT_EQ(layout.rowsSize, 0u) << c.what;
  }
  BmpFileLayout layout;
  // A null pointer with a non-zero length is refused as too short, not read.
  EXPECT_EQ(CheckBmpFile(nullptr, 100, layout), BmpCheck::kTooShortForHeaders);
}

}  // namespace
}  // namespace corvala::bitmap_layout
