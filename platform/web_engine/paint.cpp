/*
 * Paints a laid-out box tree onto a Canvas. PaintLayout first fills the visible area with the
 * layout's canvas colour, then Painter::Box walks from the root. Each block or inline-block paints
 * its background, borders and list marker, then its contents: either inline content (inline
 * backgrounds, then text runs, then atomic inlines on top) or child boxes, with out-of-flow ones
 * last. Geometry stays in page coordinates until it is handed to the canvas, where the scroll
 * offset is subtracted, and rectangles outside the visible area are skipped.
 */
#include "platform/web_engine/paint.h"

#include <algorithm>
#include <cmath>

namespace wke {
namespace {

class Painter {
 public:
  Painter(const LayoutResult& layout, TextMeasurer& measurer, Canvas& canvas, const PaintOptions& o)
      : layout_(layout), measurer_(measurer), canvas_(canvas), o_(o) {}

  // Depth rises through Box, InlineBackgrounds and InlineAtomics alike, so one limit bounds the
  // whole walk.
  void Box(const LayoutBox* box, int depth) {
    const ComputedStyle& s = *box->style;
    bool visible = s.visible;
    if (box->kind == BoxKind::Block || box->kind == BoxKind::InlineBlock) {
      // When the canvas is painted, the canvasSource box skips its own background, because
      // PaintLayout has already filled the view with layout.canvasColor.
      if (visible && (box != layout_.canvasSource || !o_.paintCanvas)) Background(box->frame, s.backgroundColor);
      if (visible) Borders(box->frame, s, box->border);
      // An outside marker kept on the box is drawn at the position and font that layout stored for
      // it.
      if (visible && !box->markerText.empty()) {
        canvas_.DrawText(box->markerX - o_.scrollX, box->markerBaseline - o_.scrollY, box->markerText,
                         box->markerFont, s.color);
      }
    }
    // The clip is pushed before the contents and popped after them, so it covers text, inline
    // boxes and all descendants.
    bool clip = box->ClipsContent();
    if (clip) canvas_.PushClip(Shift(box->PaddingBox()));
    if (depth < kMaxTreeDepth + 16) {
      // Inline backgrounds go first so text draws over them. Inline-blocks and blocks within the
      // lines go last, each painted as a whole box.
      if (box->inlineContent) {
        InlineBackgrounds(box, depth);
        Runs(box);
        InlineAtomics(box, depth);
      } else {
        // Absolutely placed children go on top of their siblings.
        for (const auto& c : box->children) {
          if (!c->outOfFlow) Box(c.get(), depth + 1);
        }
        for (const auto& c : box->children) {
          if (c->outOfFlow) Box(c.get(), depth + 1);
        }
      }
    }
    if (clip) canvas_.PopClip();
  }

 private:
  RectF Shift(const RectF& r) const { return {r.x - o_.scrollX, r.y - o_.scrollY, r.w, r.h}; }

  // Overlap test in view coordinates. A rectangle that only touches an edge of the visible area
  // counts as outside.
  bool Visible(const RectF& r) const {
    RectF s = Shift(r);
    return s.Right() > o_.visible.x && s.x < o_.visible.Right() && s.Bottom() > o_.visible.y &&
           s.y < o_.visible.Bottom();
  }

  void Background(const RectF& r, Color c) {
    if (c.IsTransparent() || r.w <= 0 || r.h <= 0 || !Visible(r)) return;
    canvas_.FillRect(Shift(r), c);
  }

  // widths holds one value per side, indexed by kTop, kRight, kBottom and kLeft. Each side is a
  // full-length strip, so the corners of same-coloured neighbours overlap in one colour.
  void Borders(const RectF& f, const ComputedStyle& s, const float* widths) {
    if (!Visible(f)) return;
    for (int side = 0; side < 4; ++side) {
      float w = widths[side];
      if (w <= 0 || !s.BorderDrawn(side) || s.borderColor[side].IsTransparent()) continue;
      RectF r;
      switch (side) {
        case kTop: r = {f.x, f.y, f.w, w}; break;
        case kBottom: r = {f.x, f.Bottom() - w, f.w, w}; break;
        case kLeft: r = {f.x, f.y, w, f.h}; break;
        default: r = {f.Right() - w, f.y, w, f.h}; break;
      }
      BorderStyle style = s.borderStyle[side];
      if (style == BorderStyle::Dashed || style == BorderStyle::Dotted) {
        // Dotted draws square dots as long as the border width; dashed draws dashes three widths
        // long.
        Dashes(r, side == kTop || side == kBottom, style == BorderStyle::Dotted ? w : 3 * w, s.borderColor[side]);
      } else if (NeedsMitre(s, widths, side)) {
        Mitred(f, widths, side, s.borderColor[side]);
      } else {
        canvas_.FillRect(Shift(r), s.borderColor[side]);
      }
    }
  }

  // Where two sides of different colours meet, the corner is cut on the
  // diagonal between them, as browsers draw it; style sheets build arrows
  // this way (a box of no size whose one coloured side is a triangle).
  static int Next(int side) { return (side + 1) % 4; }
  static int Previous(int side) { return (side + 3) % 4; }
  // A mitre is needed when a neighbouring side of non-zero width is undrawn, transparent or a
  // different colour; zero-width neighbours never need one.
  static bool NeedsMitre(const ComputedStyle& s, const float* widths, int side) {
    for (int other : {Previous(side), Next(side)}) {
      if (widths[other] <= 0) continue;
      bool drawn = s.BorderDrawn(other) && !s.borderColor[other].IsTransparent();
      if (!drawn || !(s.borderColor[other] == s.borderColor[side])) return true;
    }
    return false;
  }

  // One side as a trapezoid, in strips of one pixel across the side.
  void Mitred(const RectF& f, const float* widths, int side, Color c) {
    bool horizontal = side == kTop || side == kBottom;
    float w = widths[side];
    // The sides met at the start and the end of this one (left and right
    // for a horizontal side, top and bottom for a vertical one).
    float startWidth = horizontal ? widths[kLeft] : widths[kTop];
    float endWidth = horizontal ? widths[kRight] : widths[kBottom];
    // Each strip is inset at both ends by the neighbours' widths, scaled by how deep the strip
    // lies. Example: a 0x0 box with a 10px red top and 10px transparent sides has f.w 20. Strip 0
    // has t 0.05 and spans 19px; strip 9 has t 0.95 and spans 1px. The result is a downward
    // triangle.
    int strips = std::max(1, static_cast<int>(std::ceil(w)));
    for (int i = 0; i < strips && i < 10000; ++i) {
      float depth = std::min(1.0f, w - i);      // this strip's thickness
      float t = (i + depth / 2) / w;            // its middle, 0 at the outer edge
      float a = startWidth * t, b = endWidth * t;
      RectF strip;
      switch (side) {
        case kTop: strip = {f.x + a, f.y + i, f.w - a - b, depth}; break;
        case kBottom: strip = {f.x + a, f.Bottom() - i - depth, f.w - a - b, depth}; break;
        case kLeft: strip = {f.x + i, f.y + a, depth, f.h - a - b}; break;
        default: strip = {f.Right() - i - depth, f.y + a, depth, f.h - a - b}; break;
      }
      if (strip.w > 0 && strip.h > 0) canvas_.FillRect(Shift(strip), c);
    }
  }

  // Pieces start every two dash lengths, and the last is cut at the side's end. A 2px dashed side
  // 20px long gets 6px pieces at 0 and 12.
  void Dashes(const RectF& r, bool horizontal, float dash, Color c) {
    dash = std::max(dash, 1.0f);
    float length = horizontal ? r.w : r.h;
    int count = 0;
    for (float p = 0; p < length && count < 100000; p += 2 * dash, ++count) {
      float len = std::min(dash, length - p);
      RectF piece = horizontal ? RectF{r.x + p, r.y, len, r.h} : RectF{r.x, r.y + p, r.w, len};
      canvas_.FillRect(Shift(piece), c);
    }
  }

  // Paints background and borders for each fragment of each inline child, recursing into nested
  // inlines. A hidden inline skips its own fragments, but its children are still visited and check
  // their own visibility.
  void InlineBackgrounds(const LayoutBox* box, int depth) {
    for (const auto& c : box->children) {
      if (c->kind != BoxKind::Inline) continue;
      const ComputedStyle& s = *c->style;
      if (s.visible) {
        for (size_t i = 0; i < c->fragments.size(); ++i) {
          const RectF& f = c->fragments[i];
          Background(f, s.backgroundColor);
          // The left border only on the first piece, the right only on the last.
          float widths[4] = {c->border[kTop], i + 1 == c->fragments.size() ? c->border[kRight] : 0,
                             c->border[kBottom], i == 0 ? c->border[kLeft] : 0};
          Borders(f, s, widths);
        }
      }
      if (depth < kMaxTreeDepth + 16) InlineBackgrounds(c.get(), depth + 1);
    }
  }

  // Inline-blocks and blocks found in inline content paint as full boxes through Box; inline boxes
  // are searched for more of them.
  void InlineAtomics(const LayoutBox* box, int depth) {
    for (const auto& c : box->children) {
      if (c->kind == BoxKind::InlineBlock || c->kind == BoxKind::Block) Box(c.get(), depth + 1);
      else if (c->kind == BoxKind::Inline && depth < kMaxTreeDepth + 16) InlineAtomics(c.get(), depth + 1);
    }
  }

  void Runs(const LayoutBox* box) {
    for (const TextRun& run : box->runs) {
      if (!run.style || !run.style->visible) continue;
      RectF r{run.x, run.top, run.width, run.bottom - run.top};
      if (!Visible(r)) continue;
      canvas_.DrawText(run.x - o_.scrollX, run.baseline - o_.scrollY, run.text, run.font, run.style->color);
      const ComputedStyle& s = *run.style;
      if (s.underline || s.lineThrough || s.overline) {
        FontMetrics m = measurer_.Metrics(run.font);
        // Decoration thickness follows font size: 16px gives 1, and 40px gives round(2.5) = 3.
        float thickness = std::max(1.0f, std::round(s.fontSize / 16));
        auto line = [&](float y) { canvas_.FillRect(Shift({run.x, std::round(y), run.width, thickness}), s.color); };
        // Underline sits below the baseline by half the descent less half the thickness, at least
        // 1px. Line-through sits 35% of the ascent above the baseline, and overline at the full
        // ascent. Each y is rounded to a whole pixel.
        if (s.underline) line(run.baseline + std::max(1.0f, m.descent / 2 - thickness / 2));
        if (s.lineThrough) line(run.baseline - m.ascent * 0.35f);
        if (s.overline) line(run.baseline - m.ascent);
      }
    }
  }

  // Held by reference, so a Painter must not outlive the arguments given to PaintLayout.
  const LayoutResult& layout_;
  TextMeasurer& measurer_;
  Canvas& canvas_;
  const PaintOptions& o_;
};

}  // namespace

void PaintLayout(const LayoutResult& layout, TextMeasurer& measurer, Canvas& canvas, const PaintOptions& options) {
  // visible is already in view coordinates, so it is filled unshifted, even when the layout has no
  // root.
  if (options.paintCanvas) canvas.FillRect(options.visible, layout.canvasColor);
  if (!layout.root) return;
  Painter painter(layout, measurer, canvas, options);
  painter.Box(layout.root.get(), 0);
}

}  // namespace wke
