#include "window_inspector/capture/window_capture.h"

#include "window_inspector/capture/bitmap_layout.h"
#include "window_inspector/capture/bitmap_object.h"
#include "window_inspector/capture/clipboard_bitmap.h"

namespace corvala {
namespace layout = bitmap_layout;

namespace {

// Room for the largest colour table GetDIBits could ever write behind the
// header, whatever the bitmap; at 32 bits and BI_RGB it writes none.
struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

layout::InfoHeaderFields FieldsOf(const BITMAPINFOHEADER& h) {
  layout::InfoHeaderFields f;
  f.size = h.biSize;
  f.width = h.biWidth;
  f.height = h.biHeight;
  f.planes = h.biPlanes;
  f.bitCount = h.biBitCount;
  f.compression = h.biCompression;
  f.imageSize = h.biSizeImage;
  f.xPelsPerMeter = h.biXPelsPerMeter;
  f.yPelsPerMeter = h.biYPelsPerMeter;
  f.colorsUsed = h.biClrUsed;
  f.colorsImportant = h.biClrImportant;
  return f;
}

// The printed bitmap's pixels at 32 bits, bottom row first.
Bytes ReadPixels32(HDC dc, HBITMAP bitmap, int width, int height, layout::InfoHeaderFields& fields) {
  DibInfo info{};
  info.header.biSize = sizeof(info.header);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = 32;
  info.header.biCompression = BI_RGB;
  info.header.biSizeImage = layout::StrideForBitCount(int64_t{width} * 32) * static_cast<DWORD>(height);
  Bytes pixels(info.header.biSizeImage, 0);
  int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  if (lines != height) return {};
  // The reader may have rewritten the fields; the rows are what was asked for.
  info.header.biBitCount = 32;
  info.header.biCompression = BI_RGB;
  info.header.biSizeImage = static_cast<DWORD>(pixels.size());
  fields = FieldsOf(info.header);
  return pixels;
}

}  // namespace

Bytes CaptureWindowBmp(HWND window) {
  if (!window || !IsWindow(window)) return {};
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return {};
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return {};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, width, height) : nullptr;
  Bytes file;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    bool printed = PrintWindow(window, memory, 0) != FALSE;
    // GetDIBits wants the bitmap out of every DC.
    SelectObject(memory, old);
    if (printed) {
      layout::InfoHeaderFields fields;
      Bytes pixels = ReadPixels32(memory, bitmap, width, height, fields);
      file = layout::CaptureFileBytes(fields, pixels);
    }
    DeleteObject(bitmap);
  }
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return file;
}

void ActivateWindow(HWND window) {
  ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

bool PutBitmapOnClipboard(HWND owner, const Bytes& bmp) {
  新位图操作类 picture;
  if (!picture.LoadFromBmpBytes(bmp)) return ReplaceClipboardBitmap(owner, nullptr);
  // The clipboard gets a screen-compatible copy: the picture's own section
  // goes with the picture.
  return picture.CopyToClipboard(owner);
}

}  // namespace corvala
