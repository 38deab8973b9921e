/*
 * Exercises 新位图操作类 against real GDI objects. Each object keeps a DIB section, a memory DC and
 * packed data bytes: a 40-byte header, any palette, then bottom-up rows. The pixel, header and
 * file-byte accessors all read those bytes. The tests fill the object in many ways: blank, from an
 * icon, a DC rectangle, BMP bytes, a bitmap handle, an attached section or the screen. They then
 * check it through the pixel accessors, BmpFileBytes and the header readers. A refused load or
 * capture must leave the object empty, and copies must own separate sections.
 */
#include "window_inspector/capture/bitmap_object.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvala {
namespace {

// The top byte is widened first so that shifting it by 24 cannot overflow an int.
uint32_t Read32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// Stores the lowest byte first, matching the little-endian header fields.
void Write32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A memory DC holding a screen-compatible bitmap filled with one colour.
class FilledDc {
 public:
  // The screen DC is only needed to make a compatible DC and bitmap, so it is released at once.
  // The bitmap is selected into the memory DC, and the object it displaces is kept so the
  // destructor can put it back.
  FilledDc(int width, int height, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  // The old object goes back in before the bitmap is deleted, because GDI will not delete a bitmap
  // that is still selected into a DC.
  ~FilledDc() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // Frees the bitmap from the DC so it can be used elsewhere while this object still owns it and
  // deletes it later.
  void Deselect() { SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A 16 x 16 icon of one colour, with an all-opaque mask.
HICON SolidIcon(COLORREF colour) {
  // The colour bitmap must leave the memory DC before it goes into the icon.
  FilledDc colourDc(16, 16, colour);
  colourDc.Deselect();
  // A 1-bit row of 16 pixels fills one 2-byte word, so 16 rows take 32 bytes.
  Bytes maskBits(16 * 2, 0);  // 1-bit rows of 2 bytes, all 0: opaque
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, maskBits.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask;
  info.hbmColor = colourDc.bitmap();
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies the bitmaps it is given. The mask can be deleted here, and the
  // colour bitmap is deleted when colourDc goes out of scope.
  DeleteObject(mask);
  return icon;
}

// The colour of pixel x, y (from the top) in 32-bit data bytes.
COLORREF DataPixel32(const 新位图操作类& bitmap, int x, int y) {
  // Rows are stored bottom-up, so row y from the top is stored row height - 1 - y. With height 16,
  // y = 0 is stored row 15, at 15 x 64 bytes in. Each pixel's bytes are blue, green, red.
  const uint8_t* row = bitmap.PixelDataAddress() + (bitmap.HeaderHeight() - 1 - y) * bitmap.HeaderStride();
  const uint8_t* p = row + x * 4;
  return RGB(p[2], p[1], p[0]);
}

// All the handles and sizes must be cleared together; a leftover handle or width alone would count
// as not empty.
bool IsEmpty(const 新位图操作类& bitmap) {
  return !bitmap.DibSectionHandle() && !bitmap.MemoryDcHandle() && !bitmap.DataAddress() &&
         bitmap.HeaderWidth() == 0 && bitmap.PixelDataSize() == 0;
}

// For 33 x 3 at 1 bit: the palette is 8 bytes, the rows start 48 bytes into the data, and the file
// pixel offset is 54 + 8 = 62.
TEST(BitmapObject, BlankBitmapPerBitCountMatchesItsSection) {
  struct Case { int width; int height; int bits; size_t palette; };
  for (Case c : {Case{33, 3, 1, 8}, Case{5, 2, 4, 64}, Case{3, 2, 8, 1024}, Case{3, 2, 16, 0},
                 Case{3, 4, 24, 0}, Case{16, 16, 32, 0}}) {
    SCOPED_TRACE(c.bits);
    新位图操作类 bitmap;
    ASSERT_TRUE(bitmap.CreateBlankBitmap(c.width, c.height, c.bits));
    EXPECT_EQ(bitmap.BitmapWidth(), c.width);
    EXPECT_EQ(bitmap.BitmapHeight(), c.height);
    EXPECT_EQ(bitmap.BitmapBitCount(), c.bits);
    EXPECT_EQ(bitmap.HeaderWidth(), c.width);
    EXPECT_EQ(bitmap.HeaderBitCount(), c.bits);
    EXPECT_EQ(bitmap.PaletteSize(), c.palette);
    EXPECT_EQ(bitmap.PaletteAddress() != nullptr, c.palette != 0);
    EXPECT_EQ(bitmap.PixelDataAddress(), bitmap.DataAddress() + 40 + c.palette);
    EXPECT_EQ(bitmap.PixelDataSize(), size_t{bitmap.HeaderStride()} * c.height);
    EXPECT_EQ(bitmap.PixelBytes().size(), bitmap.PixelDataSize());
    Bytes file = bitmap.BmpFileBytes();
    EXPECT_EQ(file.size(), 14 + bitmap.DataBytes().size());
    EXPECT_EQ(Read32(file, 10), 54 + c.palette);
  }
  新位图操作类 bitmap;
  // 2 bits is not a supported bit count, and the refusal leaves no partial object behind.
  EXPECT_FALSE(bitmap.CreateBlankBitmap(3, 3, 2));
  EXPECT_TRUE(IsEmpty(bitmap));
}

// 14 + 40 + 16 x 16 x 4 = 1078 bytes. The stride is 16 x 4 = 64, and both corners carry the icon's
// colour.
TEST(BitmapObject, IconDrawnAt16By16Gives1078FileBytesOfItsColour) {
  HICON icon = SolidIcon(RGB(200, 30, 40));
  ASSERT_NE(icon, nullptr);
  新位图操作类 bitmap;
  ASSERT_TRUE(bitmap.LoadFromIcon(icon, 16, 16, 32));
  DestroyIcon(icon);
  Bytes file = bitmap.BmpFileBytes();
  ASSERT_EQ(file.size(), 1078u);
  EXPECT_EQ(Read32(file, 2), 1078u);
  EXPECT_EQ(Read32(file, 10), 54u);
  EXPECT_EQ(Read32(file, 14), 40u);
  EXPECT_EQ(bitmap.HeaderStride(), 64u);
  EXPECT_EQ(DataPixel32(bitmap, 0, 0), RGB(200, 30, 40));
  EXPECT_EQ(DataPixel32(bitmap, 15, 15), RGB(200, 30, 40));
}

// The source is 40 x 30 with a light 4 x 4 square at 20..24, 10..14. The capture rectangle 20..30,
// 10..20 gives 10 x 10 pixels: pixel 0,0 lies in the square and pixel 9,9 lies outside it.
TEST(BitmapObject, CaptureDcRectTakesTheRectangleAndRefusesOddBitCounts) {
  FilledDc source(40, 30, RGB(10, 20, 30));
  HBRUSH brush = CreateSolidBrush(RGB(250, 240, 230));
  RECT corner{20, 10, 24, 14};
  FillRect(source.dc(), &corner, brush);
  DeleteObject(brush);

  新位图操作类 bitmap;
  ASSERT_TRUE(bitmap.CaptureDcRect(source.dc(), RECT{20, 10, 30, 20}, 32));
  EXPECT_EQ(bitmap.HeaderWidth(), 10);
  EXPECT_EQ(bitmap.HeaderHeight(), 10);
  EXPECT_EQ(DataPixel32(bitmap, 0, 0), RGB(250, 240, 230));
  EXPECT_EQ(DataPixel32(bitmap, 9, 9), RGB(10, 20, 30));
  EXPECT_EQ(bitmap.GetPixelColor(1, 1), RGB(250, 240, 230));

  // Each refused bit count must also clear the earlier 10 x 10 capture.
  for (int bits : {2, 15, 0}) {
    EXPECT_FALSE(bitmap.CaptureDcRect(source.dc(), RECT{0, 0, 4, 4}, bits)) << bits;
    EXPECT_TRUE(IsEmpty(bitmap)) << bits;
  }
  EXPECT_FALSE(bitmap.CaptureDcRect(source.dc(), RECT{5, 5, 5, 9}, 32));  // no width
}

// 4 x 3 at 32 bits has a stride of 16, so each file row is 16 bytes.
TEST(BitmapObject, SetPixelReachesTheFileBytes) {
  新位图操作类 bitmap;
  ASSERT_TRUE(bitmap.CreateBlankBitmap(4, 3, 32));
  EXPECT_TRUE(bitmap.SetPixelColor(1, 0, RGB(1, 2, 3)));
  EXPECT_TRUE(bitmap.SetPixelColor(3, 2, RGB(4, 5, 6)));
  Bytes file = bitmap.BmpFileBytes();
  // Row 0 from the top is the last row in the file.
  size_t at = file.size() - 16 + 4;
  EXPECT_EQ(file[at], 3);
  EXPECT_EQ(file[at + 1], 2);
  EXPECT_EQ(file[at + 2], 1);
  EXPECT_EQ(bitmap.GetPixelColor(1, 0), RGB(1, 2, 3));
  EXPECT_EQ(bitmap.GetPixelColor(0, 0), RGB(0, 0, 0));
  // 54 + 3 x 4 = 66 is the blue byte of pixel 3 in the first stored row.
  EXPECT_EQ(file[54 + 12], 6);  // row 2 from the top is the first in the file
  EXPECT_EQ(bitmap.GetPixelColor(3, 2), RGB(4, 5, 6));
}

// The loaded data bytes must equal the source's, header and palette included, for every listed bit
// count.
TEST(BitmapObject, BmpBytesLoadBackWithTheirPaletteAndRows) {
  for (int bits : {1, 4, 8, 24, 32}) {
    SCOPED_TRACE(bits);
    新位图操作类 original;
    ASSERT_TRUE(original.CreateBlankBitmap(5, 3, bits));
    ASSERT_TRUE(original.SetPixelColor(2, 1, RGB(255, 255, 255)));
    Bytes file = original.BmpFileBytes();
    新位图操作类 loaded;
    ASSERT_TRUE(loaded.LoadFromBmpBytes(file));
    EXPECT_EQ(loaded.DataBytes(), original.DataBytes());
    EXPECT_EQ(loaded.BitmapBitCount(), bits);
    EXPECT_EQ(loaded.GetPixelColor(2, 1), RGB(255, 255, 255));
    EXPECT_EQ(loaded.GetPixelColor(0, 0), RGB(0, 0, 0));
  }
}

TEST(BitmapObject, BmpBytesKeepAForeignPalette) {
  // 2 x 1 at 1 bit: entry 0 red, entry 1 blue; pixel 0 is index 1.
  Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0};
  Bytes header(40, 0);
  Write32(header, 0, 40);
  Write32(header, 4, 2);
  Write32(header, 8, 1);
  header[12] = 1;
  header[14] = 1;
  file.insert(file.end(), header.begin(), header.end());
  // Each entry is blue, green, red, reserved: entry 0 is 0,0,255 (red) and entry 1 is 255,0,0
  // (blue).
  file.insert(file.end(), {0, 0, 255, 0, 255, 0, 0, 0});
  // 0x80 sets only the top bit, so pixel 0 is index 1 and pixel 1 is index 0. The row is padded to
  // 4 bytes.
  file.insert(file.end(), {0x80, 0, 0, 0});
  // The size is filled in once the file is complete: 14 + 40 + 8 + 4 = 66.
  Write32(file, 2, static_cast<uint32_t>(file.size()));
  新位图操作类 bitmap;
  ASSERT_TRUE(bitmap.LoadFromBmpBytes(file));
  EXPECT_EQ(bitmap.GetPixelColor(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(bitmap.GetPixelColor(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(Bytes(bitmap.PaletteAddress(), bitmap.PaletteAddress() + 8), (Bytes{0, 0, 255, 0, 255, 0, 0, 0}));
}

// The 4 extra header bytes move the rows from 54 to 58. Loading must follow the pixel offset and
// the information size rather than assume 54.
TEST(BitmapObject, ScreenshotLayoutWith44ByteInformationLoads) {
  新位图操作类 source;
  ASSERT_TRUE(source.CreateBlankBitmap(3, 2, 32));
  ASSERT_TRUE(source.SetPixelColor(0, 0, RGB(10, 200, 30)));
  Bytes data = source.BmpFileBytes();
  // Rebuild it as a screenshot file: information size 44, one colour entry.
  Bytes file(data.begin(), data.begin() + 54);
  Write32(file, 14, 44);
  Write32(file, 10, 58);
  file.insert(file.end(), {0, 0, 0, 0});
  file.insert(file.end(), data.begin() + 54, data.end());
  新位图操作类 loaded;
  ASSERT_TRUE(loaded.LoadFromBmpBytes(file));
  EXPECT_EQ(loaded.GetPixelColor(0, 0), RGB(10, 200, 30));
  EXPECT_EQ(Read32(loaded.DataBytes(), 0), 40u);  // the object's own header
}

// Each bitmap already holds a 2 x 2 picture, so a refused load must clear earlier content, not
// just fail. The good file is 3 x 2 at 8 bits: 1086 bytes, with the palette at 54 to 1077.
TEST(BitmapObject, RefusedBmpBytesLeaveTheObjectEmpty) {
  新位图操作类 source;
  ASSERT_TRUE(source.CreateBlankBitmap(3, 2, 8));
  const Bytes good = source.BmpFileBytes();
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
  };
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"54 bytes", [](Bytes& b) { b.resize(54); }},
      {"last row byte missing", [](Bytes& b) { b.pop_back(); }},
      {"no room for the palette", [](Bytes& b) { b.resize(54 + 1000); }},
      {"width 0", [](Bytes& b) { Write32(b, 18, 0); }},
      {"negative height", [](Bytes& b) { Write32(b, 22, 0xFFFFFFFEu); }},
      {"height in the high half only", [](Bytes& b) { Write32(b, 22, 0x00010000u); }},
      {"bit count 2", [](Bytes& b) { b[28] = 2; }},
      {"information size 12", [](Bytes& b) { Write32(b, 14, 12); }},
  };
  for (const Case& c : cases) {
    新位图操作类 bitmap;
    ASSERT_TRUE(bitmap.CreateBlankBitmap(2, 2, 32));  // something to lose
    Bytes file = good;
    c.spoil(file);
    EXPECT_FALSE(bitmap.LoadFromBmpBytes(file)) << c.what;
    EXPECT_TRUE(IsEmpty(bitmap)) << c.what;
    EXPECT_TRUE(bitmap.BmpFileBytes().empty()) << c.what;
  }
}

// 5 pixels x 3 bytes = 15, rounded up to 16. The pixel at 3,2 survives the change, and a refused
// count of 7 keeps the 24-bit data as it was.
TEST(BitmapObject, ConvertBitCountKeepsThePicture) {
  新位图操作类 bitmap;
  ASSERT_TRUE(bitmap.CreateBlankBitmap(5, 4, 32));
  ASSERT_TRUE(bitmap.SetPixelColor(3, 2, RGB(0, 255, 0)));
  ASSERT_TRUE(bitmap.ConvertBitCount(24));
  EXPECT_EQ(bitmap.HeaderBitCount(), 24);
  EXPECT_EQ(bitmap.BitmapBitCount(), 24);
  EXPECT_EQ(bitmap.HeaderStride(), 16u);
  EXPECT_EQ(bitmap.GetPixelColor(3, 2), RGB(0, 255, 0));
  EXPECT_FALSE(bitmap.ConvertBitCount(7));
  EXPECT_EQ(bitmap.HeaderBitCount(), 24);  // unchanged after a refusal
  EXPECT_EQ(bitmap.GetPixelColor(3, 2), RGB(0, 255, 0));
  新位图操作类 empty;
  EXPECT_FALSE(empty.ConvertBitCount(24));
}

// The copy gets its own section and DC, so writing to it leaves the original unchanged.
TEST(BitmapObject, CopiesOwnTheirSections) {
  新位图操作类 bitmap;
  ASSERT_TRUE(bitmap.CreateBlankBitmap(6, 5, 32));
  ASSERT_TRUE(bitmap.SetPixelColor(4, 3, RGB(7, 8, 9)));

  新位图操作类 copy;
  ASSERT_TRUE(bitmap.CopyBitmap(copy));
  EXPECT_NE(copy.DibSectionHandle(), bitmap.DibSectionHandle());
  EXPECT_NE(copy.MemoryDcHandle(), bitmap.MemoryDcHandle());
  EXPECT_EQ(copy.GetPixelColor(4, 3), RGB(7, 8, 9));
  EXPECT_EQ(copy.BmpFileBytes(), bitmap.BmpFileBytes());
  ASSERT_TRUE(copy.SetPixelColor(0, 0, RGB(1, 1, 1)));
  EXPECT_EQ(bitmap.GetPixelColor(0, 0), RGB(0, 0, 0));

  新位图操作类 region;
  // The region comes out 3 x 3, with the source pixel at 4,3 landing at 1,1.
  ASSERT_TRUE(bitmap.CopyRegionTo(region, 4, 3, 2, 2, 1, 1));
  EXPECT_EQ(region.HeaderWidth(), 3);
  EXPECT_EQ(region.HeaderHeight(), 3);
  EXPECT_EQ(region.GetPixelColor(1, 1), RGB(7, 8, 9));
  EXPECT_EQ(region.GetPixelColor(2, 2), RGB(0, 0, 0));
  // Copying an object into itself is refused.
  EXPECT_FALSE(bitmap.CopyRegionTo(bitmap));
}

TEST(BitmapObject, LoadsFromBitmapHandleImageBytesAndAttachedSection) {
  FilledDc source(7, 3, RGB(90, 60, 30));
  source.Deselect();
  新位图操作类 fromHandle;
  // The bitmap was deselected first so it can be read from its handle.
  ASSERT_TRUE(fromHandle.LoadFromBitmapHandle(source.bitmap(), 24));
  EXPECT_EQ(fromHandle.HeaderWidth(), 7);
  EXPECT_EQ(fromHandle.HeaderBitCount(), 24);
  EXPECT_EQ(fromHandle.GetPixelColor(6, 2), RGB(90, 60, 30));

  新位图操作类 fromBytes;
  ASSERT_TRUE(fromBytes.LoadFromImageBytes(fromHandle.BmpFileBytes()));
  EXPECT_EQ(fromBytes.HeaderWidth(), 7);
  EXPECT_EQ(fromBytes.GetPixelColor(0, 0), RGB(90, 60, 30));
  // Two bytes are no image; the failed load clears the earlier content.
  EXPECT_FALSE(fromBytes.LoadFromImageBytes(Bytes{'n', 'o'}));
  EXPECT_TRUE(IsEmpty(fromBytes));

  // A section of our own making, with data bytes that describe it.
  新位图操作类 maker;
  ASSERT_TRUE(maker.CreateBlankBitmap(4, 4, 32));
  Bytes data = maker.DataBytes();
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(data.data()),
                                     DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  新位图操作类 attached;
  // Setting the width to 5 and adding 4 rows x 4 bytes keeps the buffer consistent with its own
  // header, yet it no longer matches the 4 x 4 section, so the attach is refused.
  Bytes wrong = data;
  Write32(wrong, 4, 5);
  wrong.resize(wrong.size() + 4 * 4);
  EXPECT_FALSE(attached.AttachDibSection(section, nullptr, wrong));
  ASSERT_TRUE(attached.AttachDibSection(section, nullptr, data));
  EXPECT_EQ(attached.DibSectionHandle(), section);
  EXPECT_TRUE(attached.SetPixelColor(2, 2, RGB(50, 60, 70)));
  EXPECT_EQ(attached.GetPixelColor(2, 2), RGB(50, 60, 70));
}

// After a release, the same creation gives byte-for-byte equal data, 8-bit palette included, so
// the palette tables are still there to build from.
TEST(BitmapObject, ReleasedObjectBuildsAgainWithItsPalettes) {
  新位图操作类 bitmap;
  ASSERT_TRUE(bitmap.CreateBlankBitmap(2, 2, 8));
  Bytes before = bitmap.DataBytes();
  bitmap.ReleaseBitmap();
  EXPECT_TRUE(IsEmpty(bitmap));
  ASSERT_TRUE(bitmap.CreateBlankBitmap(2, 2, 8));
  EXPECT_EQ(bitmap.DataBytes(), before);
  bitmap.ResetBitmap();
  EXPECT_TRUE(IsEmpty(bitmap));
}

TEST(BitmapObject, ScreenCaptureHasTheAskedSize) {
  新位图操作类 bitmap;
  ASSERT_TRUE(bitmap.CaptureScreenRect(10, 20, 30, 40, 24));
  EXPECT_EQ(bitmap.HeaderWidth(), 30);
  EXPECT_EQ(bitmap.HeaderHeight(), 40);
  EXPECT_EQ(bitmap.HeaderBitCount(), 24);
  // A zero width and height take the whole primary screen.
  ASSERT_TRUE(bitmap.CaptureScreenRect(0, 0, 0, 0, 32));
  EXPECT_EQ(bitmap.HeaderWidth(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(bitmap.HeaderHeight(), GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace
}  // namespace corvala
