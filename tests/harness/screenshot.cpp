/*
 * Captures screen pixels into Image, a top-down buffer of 0x00RRGGBB values, and gives tests
 * checks on it plus a BMP writer for people to look at. CaptureWindow takes the window's
 * rectangle, and CaptureScreenRect copies what the screen shows there, including any overlapping
 * windows.
 */
#include "tests/harness/screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "tests/harness/paths.h"

namespace corvala::harness {

uint32_t Image::At(int x, int y) const {
  // Coordinates outside the picture read as black (0).
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<size_t>(y) * width + x];
}

// Counting stops at two colours, so a busy picture is not scanned in full.
bool Image::IsBlank() const { return DistinctColours(2) <= 1; }

size_t Image::DistinctColours(size_t limit) const {
  std::unordered_set<uint32_t> seen;
  for (uint32_t p : pixels) {
    seen.insert(p);
    // Stops once `limit` colours are seen: with limit 3, a picture of five colours answers 3, and
    // a limit of 0 or 1 answers 1 for any non-empty picture.
    if (seen.size() >= limit) break;
  }
  return seen.size();
}

double Image::ShareOf(uint32_t rgb, int tolerance) const {
  if (pixels.empty()) return 0;
  size_t n = 0;
  for (uint32_t p : pixels) n += SameColour(p, rgb, tolerance) ? 1 : 0;
  return static_cast<double>(n) / static_cast<double>(pixels.size());
}

bool SameColour(uint32_t a, uint32_t b, int tolerance) {
  // Only the three low bytes are compared; with tolerance 8, 0x102030 and 0x182838 match, but
  // 0x192030 and 0x102030 do not.
  for (int shift : {0, 8, 16}) {
    int ca = static_cast<int>((a >> shift) & 0xFF);
    int cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

bool Image::SaveBmp(const std::wstring& path) const {
  if (empty()) return false;
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;  // bottom-up rows, as most viewers expect
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = static_cast<DWORD>(rowBytes) * height;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + info.biSizeImage;
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  fwrite(&file, sizeof(file), 1, out);
  fwrite(&info, sizeof(info), 1, out);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
  // With a positive biHeight the file holds the bottom row first, with each pixel stored as blue,
  // green, red.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = At(x, y);
      row[x * 3 + 0] = static_cast<uint8_t>(p);
      row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(p >> 16);
    }
    fwrite(row.data(), 1, row.size(), out);
  }
  return fclose(out) == 0;
}

Image CaptureScreenRect(const RECT& rect) {
  Image image;
  int w = rect.right - rect.left;
  int h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return image;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib && bits) {
    HGDIOBJ old = SelectObject(memory, dib);
    if (BitBlt(memory, 0, 0, w, h, screen, rect.left, rect.top, SRCCOPY)) {
      // GDI may batch drawing, so the blit is flushed before the bits are read.
      GdiFlush();
      image.width = w;
      image.height = h;
      const uint32_t* src = static_cast<const uint32_t*>(bits);
      image.pixels.assign(src, src + static_cast<size_t>(w) * h);
      // The high byte of a 32-bit DIB pixel is not part of the colour, so it is cleared.
      for (uint32_t& p : image.pixels) p &= 0x00FFFFFF;
    }
    // The DIB is selected out of the memory DC before it is deleted.
    SelectObject(memory, old);
  }
  if (dib) DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return image;
}

Image CaptureWindow(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return {};
  return CaptureScreenRect(rect);
}

std::wstring ScreenshotDir() {
  size_t slash = TestBinDir().find_last_of(L"\\/");
  // The folder sits beside test-bin, under the same parent folder.
  std::wstring dir = TestBinDir().substr(0, slash) + L"\\screenshots";
  MakeDirectories(dir);
  return dir;
}

}  // namespace corvala::harness
