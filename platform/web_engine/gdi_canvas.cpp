/*
 * Owns a 32-bit top-down DIB section and paints into it: DibSurface makes and frees the bitmap and
 * its memory DC, and GdiCanvas draws on a surface it borrows. Rectangles are blended straight into
 * the pixel memory, while text goes through GDI into the same bitmap. Because of that, the canvas
 * flushes GDI before it touches pixels that text may still be writing. Clip rectangles form a
 * stack whose intersection bounds the direct writes and is also selected into the DC for GDI.
 * Finish is meant to follow the drawing; it flushes GDI and fixes the alpha channel.
 */
#include "platform/web_engine/gdi_canvas.h"

#include <algorithm>
#include <cmath>

namespace wke {

DibSurface::~DibSurface() { Release(); }

// Frees in the reverse order of Ensure: the original bitmap is selected back before the DC is
// deleted, and then the DIB is deleted. Every field returns to empty so that Ensure can rebuild,
// and a second call does nothing because each handle is checked.
void DibSurface::Release() {
  if (dc_) {
    if (oldBitmap_) SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  oldBitmap_ = nullptr;
  pixels_ = nullptr;
  width_ = height_ = 0;
}

bool DibSurface::Ensure(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // An existing surface of the same size is kept, so its pixels survive between uses; any change
  // of size discards them.
  if (pixels_ && width == width_ && height == height_) return true;
  Release();
  dc_ = CreateCompatibleDC(nullptr);
  if (!dc_) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes row 0 the top, so pixel (x, y) is pixels_[y * width + x]. 32-bit rows
  // need no padding, so the stride is the width.
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // On failure the DC already made is freed as well, leaving the surface empty.
  if (!bitmap_ || !bits) {
    Release();
    return false;
  }
  oldBitmap_ = SelectObject(dc_, bitmap_);
  pixels_ = static_cast<uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

GdiCanvas::GdiCanvas(DibSurface& surface, GdiFonts& fonts, int originY, bool keepAlpha)
    : s_(surface), fonts_(fonts), originY_(originY), keepAlpha_(keepAlpha) {
  // Transparent background mode makes text leave the pixels between glyphs untouched, which the
  // before/after comparison in DrawText relies on.
  SetBkMode(s_.dc(), TRANSPARENT);
}

GdiCanvas::~GdiCanvas() {
  // Removes the clip region this canvas selected, since the DC belongs to the surface and outlives
  // the canvas.
  SelectClipRgn(s_.dc(), nullptr);
}

// The intersection of the surface bounds with every pushed clip. The result can be empty or
// inverted (left > right), which callers treat as nothing to draw.
GdiCanvas::IRect GdiCanvas::Clip() const {
  IRect r{0, 0, s_.width(), s_.height()};
  for (const IRect& c : clips_) {
    r.left = std::max(r.left, c.left);
    r.top = std::max(r.top, c.top);
    r.right = std::min(r.right, c.right);
    r.bottom = std::min(r.bottom, c.bottom);
  }
  return r;
}

void GdiCanvas::ApplyClip() {
  if (clips_.empty()) {
    SelectClipRgn(s_.dc(), nullptr);
    return;
  }
  IRect c = Clip();
  // The max calls turn an inverted intersection into an empty region instead of a flipped one. The
  // DC keeps its own copy, so the region can be deleted right away.
  HRGN region = CreateRectRgn(c.left, c.top, std::max(c.left, c.right), std::max(c.top, c.bottom));
  SelectClipRgn(s_.dc(), region);
  DeleteObject(region);
}

void GdiCanvas::FillRect(const RectF& rect, Color color) {
  if (color.a == 0) return;
  IRect c = Clip();
  int left = std::max(c.left, static_cast<int>(std::lround(rect.x)));
  int right = std::min(c.right, static_cast<int>(std::lround(rect.x + rect.w)));
  // View rows become surface rows by subtracting originY_: with originY_ 600, a rect at y 650
  // lands on row 50.
  int top = std::max(c.top, static_cast<int>(std::lround(rect.y)) - originY_);
  int bottom = std::min(c.bottom, static_cast<int>(std::lround(rect.y + rect.h)) - originY_);
  if (left >= right || top >= bottom) return;
  // Text drawn by GDI may still be batched; flushing first keeps that text from landing on top of
  // this fill later.
  if (gdiPending_) {
    GdiFlush();
    gdiPending_ = false;
  }
  uint32_t* px = s_.pixels();
  int stride = s_.width();
  if (color.a == 255) {
    uint32_t v = color.Argb();
    for (int y = top; y < bottom; ++y) std::fill(px + y * stride + left, px + y * stride + right, v);
    return;
  }
  // Source-over blend on each channel. The new alpha is a plus the old alpha scaled by 255 - a: a
  // = 128 over pa = 0 gives 128, and over pa = 255 gives 128 + 127 = 255.
  uint32_t a = color.a, ia = 255 - a;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      uint32_t& p = px[y * stride + x];
      uint32_t pa = p >> 24;
      uint32_t r = (color.r * a + ((p >> 16) & 0xFF) * ia) / 255;
      uint32_t g = (color.g * a + ((p >> 8) & 0xFF) * ia) / 255;
      uint32_t b = (color.b * a + (p & 0xFF) * ia) / 255;
      uint32_t na = a + pa * ia / 255;
      p = (na << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

void GdiCanvas::DrawText(float x, float baseline, std::wstring_view text, int font, Color color) {
  if (color.a == 0 || text.empty()) return;
  float y = baseline - originY_;
  FontMetrics m = fonts_.Metrics(font);
  // Skips text whose descent ends above row 0, or whose top (with 4 rows of slack) starts below
  // the last row of this band.
  if (y + m.descent < 0 || y - m.ascent - 4 > s_.height()) return;
  SetTextColor(s_.dc(), RGB(color.r, color.g, color.b));
  // Fast path: opaque text on an opaque canvas is left to GDI and only flushed before the next
  // direct write. The alpha bytes it leaves behind are set by Finish.
  if (!keepAlpha_ && color.a == 255) {
    fonts_.Draw(s_.dc(), font, x, y, text);
    gdiPending_ = true;
    return;
  }
  // GDI draws opaque text and writes no alpha: keep what was there, draw,
  // then blend by the colour's alpha and mark the drawn pixels as painted.
  IRect c = Clip();
  // The box spans the measured width and the ascent-to-descent height, with a few pixels of margin
  // for antialiased edges, cut to the clip.
  int left = std::max(c.left, static_cast<int>(x) - 2);
  int top = std::max(c.top, static_cast<int>(y - m.ascent) - 2);
  int bottom = std::min(c.bottom, static_cast<int>(y + m.descent) + 3);
  int right = std::min(c.right, static_cast<int>(x + fonts_.Width(font, text)) + 3);
  if (left >= right || top >= bottom) return;
  // Flushed so that the saved copy holds everything drawn so far.
  GdiFlush();
  uint32_t* px = s_.pixels();
  int stride = s_.width();
  std::vector<uint32_t> before;
  before.reserve(static_cast<size_t>(right - left) * (bottom - top));
  for (int row = top; row < bottom; ++row) before.insert(before.end(), px + row * stride + left, px + row * stride + right);
  fonts_.Draw(s_.dc(), font, x, y, text);
  GdiFlush();
  gdiPending_ = false;
  uint32_t a = color.a, ia = 255 - a;
  size_t k = 0;
  for (int row = top; row < bottom; ++row) {
    for (int col = left; col < right; ++col, ++k) {
      uint32_t& p = px[row * stride + col];
      uint32_t old = before[k];
      // A pixel whose colour bits did not change was not touched by the text. Restoring the saved
      // value keeps its original alpha byte as well.
      if ((p & 0xFFFFFF) == (old & 0xFFFFFF)) {
        p = old;
        continue;
      }
      uint32_t r = (((p >> 16) & 0xFF) * a + ((old >> 16) & 0xFF) * ia) / 255;
      uint32_t g = (((p >> 8) & 0xFF) * a + ((old >> 8) & 0xFF) * ia) / 255;
      uint32_t b = ((p & 0xFF) * a + (old & 0xFF) * ia) / 255;
      // With keepAlpha_ the pixel becomes at least as opaque as the text colour; otherwise it is
      // made opaque.
      uint32_t na = keepAlpha_ ? std::max<uint32_t>(old >> 24, a) : 0xFF;
      p = (na << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

void GdiCanvas::PushClip(const RectF& rect) {
  // Floor and ceil make the integer clip cover every pixel the rect touches; rows are moved into
  // surface space the same way fills are.
  clips_.push_back({static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)) - originY_,
                    static_cast<int>(std::ceil(rect.x + rect.w)), static_cast<int>(std::ceil(rect.y + rect.h)) - originY_});
  ApplyClip();
}

void GdiCanvas::PopClip() {
  // A pop with nothing pushed is ignored; once the stack is empty, ApplyClip removes the DC clip.
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void GdiCanvas::Finish() {
  GdiFlush();
  gdiPending_ = false;
  if (keepAlpha_) return;
  uint32_t* px = s_.pixels();
  size_t n = static_cast<size_t>(s_.width()) * s_.height();
  // Without keepAlpha_ every pixel is forced opaque, which also covers the alpha bytes GDI text
  // left behind.
  for (size_t i = 0; i < n; ++i) px[i] |= 0xFF000000;
}

}  // namespace wke
