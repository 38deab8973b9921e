#include "framework/forms/gdi_handles.h"

namespace corvala::forms {

// Sizes of zero or less are raised to 1, so an empty client area still gets a 1x1 bitmap. The
// bitmap is made compatible with the target rather than with the memory DC, so it takes the
// target's colour format.
BufferedPaint::BufferedPaint(HDC target, int width, int height)
    : target_(target), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
  dc_ = CreateCompatibleDC(target);
  bitmap_ = dc_ ? CreateCompatibleBitmap(target, width_, height_) : nullptr;
  if (!bitmap_) {
    // Without a buffer, draw straight onto the target.
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    return;
  }
  // The bitmap that the new DC held is kept in old_, so the destructor can select it back before
  // deleting the DC.
  old_ = SelectObject(dc_, bitmap_);
}

BufferedPaint::~BufferedPaint() {
  if (dc_) {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

void BufferedPaint::Present() {
  if (dc_) BitBlt(target_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
}

}  // namespace corvala::forms
