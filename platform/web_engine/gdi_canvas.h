#pragma once
// The canvas of a view's picture: a 32-bit top-down DIB section. Fills are
// written straight into the pixels (with alpha blending), text goes
// through GDI. The canvas may be a band of a taller picture: `originY` is
// the view row that its first row shows.
#include <windows.h>

#include <vector>

#include "platform/web_engine/gdi_fonts.h"
#include "platform/web_engine/paint.h"

namespace wke {

class DibSurface {
 public:
  DibSurface() = default;
  ~DibSurface();
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  // Makes (or keeps) a surface of that size; false when GDI cannot.
  bool Ensure(int width, int height);
  HDC dc() const { return dc_; }
  uint32_t* pixels() const { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  uint32_t* pixels_ = nullptr;
  int width_ = 0, height_ = 0;
};

class GdiCanvas : public Canvas {
 public:
  GdiCanvas(DibSurface& surface, GdiFonts& fonts, int originY, bool keepAlpha);
  ~GdiCanvas() override;

  void FillRect(const RectF& rect, Color color) override;
  void DrawText(float x, float baseline, std::wstring_view text, int font, Color color) override;
  void PushClip(const RectF& rect) override;
  void PopClip() override;
  // Ends GDI's pending work and makes the alpha channel what the view
  // shows: opaque, or (transparent views) opaque only where drawn.
  void Finish();

 private:
  struct IRect {
    int left, top, right, bottom;
  };
  IRect Clip() const;
  void ApplyClip();

  DibSurface& s_;
  GdiFonts& fonts_;
  int originY_;
  bool keepAlpha_;
  bool gdiPending_ = false;
  std::vector<IRect> clips_;
};

}  // namespace wke
