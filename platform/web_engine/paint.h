#pragma once
// Painting a laid-out page: backgrounds, borders, list markers, text and
// its decorations, in document order, clipped where overflow is hidden. It
// draws through a Canvas, so the order and places can be checked without
// GDI; the view's canvas is GDI on a DIB section.
#include <string_view>

#include "platform/web_engine/layout.h"

namespace wke {

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Rectangles in page coordinates already shifted by the scroll offset.
  virtual void FillRect(const RectF& rect, Color color) = 0;
  virtual void DrawText(float x, float baseline, std::wstring_view text, int font, Color color) = 0;
  virtual void PushClip(const RectF& rect) = 0;
  virtual void PopClip() = 0;
};

struct PaintOptions {
  float scrollX = 0;
  float scrollY = 0;
  RectF visible;  // the area to paint, in view coordinates
  bool paintCanvas = true;  // false: a transparent view leaves the canvas clear
};

void PaintLayout(const LayoutResult& layout, TextMeasurer& measurer, Canvas& canvas, const PaintOptions& options);

}  // namespace wke
