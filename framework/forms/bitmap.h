#pragma once
// A decoded picture as a 32-bit DIB section, drawn with its alpha.
#include <windows.h>

#include "framework/forms/gdi_handles.h"
#include "framework/forms/image.h"

namespace corvala::forms {

class Bitmap {
 public:
  Bitmap() = default;
  // Empty when the image is empty or the DIB could not be made.
  static Bitmap FromImage(const Image& image);
  // Decodes a picture file (see image.h); empty when it cannot be read.
  static Bitmap FromFile(const unsigned char* data, size_t size);

  bool empty() const { return !bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Blends the picture onto `dc` at x, y, scaled to width x height.
  void Draw(HDC dc, int x, int y, int width, int height) const;
  void Draw(HDC dc, int x, int y) const { Draw(dc, x, y, width_, height_); }

 private:
  GdiObject<HBITMAP> bitmap_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace corvala::forms
