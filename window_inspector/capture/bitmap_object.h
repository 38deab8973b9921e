#pragma once
// 新位图操作类: one device-independent bitmap held twice, as a DIB section
// selected into a memory DC (so GDI can draw into it and copy from it) and as
// its packed data bytes (information header, palette, pixel rows), ready to
// be written out as a BMP file. Every loader, capture and creation starts by
// dropping the bitmap held before, so an object holds at most one.
#include <windows.h>

#include <cstdint>

#include "framework/codepage.h"
#include "window_inspector/capture/bitmap_layout.h"

namespace corvala {

class 新位图操作类 {
 public:
  using InfoHeaderFields = bitmap_layout::InfoHeaderFields;
  using FileHeaderFields = bitmap_layout::FileHeaderFields;

  新位图操作类();
  ~新位图操作类();
  新位图操作类(const 新位图操作类&) = delete;
  新位图操作类& operator=(const 新位图操作类&) = delete;

  // Everything the object holds goes, the screen DC included; a later loader
  // takes the screen DC again.
  void ReleaseBitmap();
  // Makes `target` a copy: the palettes, the data bytes, and a DIB section
  // and memory DC of its own filled from them.
  bool CopyBitmap(新位图操作类& target) const;
  void ResetBitmap();
  void BuildPalettes();

  bool LoadFromImageBytes(const Bytes& bytes);
  // BMP file bytes of any supported bit count; refused (false) when shorter
  // than the headers, the palette and the rows they declare.
  bool LoadFromBmpBytes(const Bytes& bytes);
  bool LoadFromFile(const Text& path);
  // A bit count of 0 keeps the bitmap's own.
  bool LoadFromBitmapHandle(HBITMAP bitmap, int bitCount = 0);
  bool LoadFromIcon(HICON icon, int width = 32, int height = 32, int bitCount = 32);
  // Width or height 0: the rest of the screen from x or y; bit count 0: the
  // display's.
  bool CaptureScreenRect(int x, int y, int width = 0, int height = 0, int bitCount = 0);
  // Width or height 0: the rest of the client area from x or y.
  bool CaptureWindowClient(HWND window, int x = 0, int y = 0, int width = 0, int height = 0,
                           int bitCount = 24);
  bool CaptureDcRect(HDC dc, const RECT& rect, int bitCount);
  // Takes over `section` (the object deletes it from then on) with a copy of
  // `data`, which must describe the section's size and bit count; on false
  // the caller keeps the section.
  bool AttachDibSection(HBITMAP section, HDC dc, const Bytes& data);
  // The clipboard keeps its bitmap.
  bool LoadFromClipboard(int bitCount = 0);
  bool CreateBlankBitmap(int width, int height, int bitCount);
  void SyncPixelData();
  bool PrepareBitmapData(int width, int height, int bitCount);
  bool ConvertBitCount(int bitCount);
  // Width or height 0: this bitmap's. The target becomes a blank bitmap of
  // this bit count just large enough for the region at target x, y.
  bool CopyRegionTo(新位图操作类& target, int x = 0, int y = 0, int width = 0, int height = 0,
                    int targetX = 0, int targetY = 0) const;

  HBITMAP DibSectionHandle() const { return section_; }
  HDC MemoryDcHandle() const { return memory_; }
  int HeaderWidth() const;
  int HeaderHeight() const;
  int HeaderBitCount() const;
  int BitmapWidth() const;
  int BitmapHeight() const;
  int BitmapBitCount() const;
  // Addresses into the data bytes; null when the object holds no bitmap
  // (the palette's also for 16, 24 and 32 bits per pixel).
  const uint8_t* DataAddress() const;
  const uint8_t* PixelDataAddress() const;
  size_t PixelDataSize() const;
  const uint8_t* PaletteAddress() const;
  size_t PaletteSize() const;
  static int PaletteColorCount(const uint8_t* header, size_t size);
  uint32_t HeaderStride() const;
  static uint32_t StrideForBitCount(int64_t bitsPerRow);
  static Bytes InfoHeaderBytes(const InfoHeaderFields& fields);
  static Bytes FileHeaderBytes(const FileHeaderFields& fields);
  // Empty when the object holds no bitmap.
  Bytes BmpFileBytes();
  Bytes PixelBytes();
  // CLR_INVALID outside the bitmap or without one.
  COLORREF GetPixelColor(int x, int y);
  bool SetPixelColor(int x, int y, COLORREF colour);
  // Opens the clipboard in the name of `owner`.
  bool CopyToClipboard(HWND owner);
  bool PaintToWindow(HWND window);

  // The data bytes themselves, for callers and tests that read them whole.
  const Bytes& DataBytes() const { return data_; }

 private:
  // A memory DC compatible with `dc` holding a new DIB section described by
  // the data bytes; false (and nothing made) when GDI refuses.
  bool MakeSectionFromData(HDC dc);
  void CopySectionToData();
  void CopyDataToSection();
  HDC Screen();
  bool TakeFromDc(HDC source, int x, int y, int width, int height, int bitCount);

  bitmap_layout::Palettes palettes_;
  HDC screen_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP section_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  Bytes data_;
  void* bits_ = nullptr;
  int pixelsChanged_ = 0;
};

}  // namespace corvala
