/*
 * Turns a decoded picture into a 32-bit top-down DIB section, owned through a GdiObject, and
 * blends it onto a device context. FromFile decodes the bytes and passes the image to FromImage.
 * Draw selects the bitmap into a temporary memory DC and stretches it from its full size to the
 * requested one.
 */
#include "framework/forms/bitmap.h"

#include <cstring>

namespace corvala::forms {

Bitmap Bitmap::FromImage(const Image& image) {
  Bitmap result;
  if (image.empty()) return result;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down, as the pixels are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // A failed CreateDIBSection leaves the result empty; a handle that came without bits is deleted
  // here, since nothing owns it yet.
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return result;
  }
  // Copies pixels.size() 32-bit values into a section of width × height of them, so the image is
  // expected to hold exactly that many.
  std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
  result.bitmap_.reset(bitmap);
  result.width_ = image.width;
  result.height_ = image.height;
  return result;
}

Bitmap Bitmap::FromFile(const unsigned char* data, size_t size) {
  Image image;
  if (!DecodePicture(data, size, image)) return Bitmap{};
  return FromImage(image);
}

void Bitmap::Draw(HDC dc, int x, int y, int width, int height) const {
  if (!bitmap_ || width <= 0 || height <= 0) return;
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ old = SelectObject(source, bitmap_.get());
  // With AC_SRC_ALPHA, AlphaBlend uses each pixel's own alpha, which it reads as premultiplied;
  // 255 keeps the whole picture at full strength.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, width, height, source, 0, 0, width_, height_, blend);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace corvala::forms
