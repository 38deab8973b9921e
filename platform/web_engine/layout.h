#pragma once
// Layout: a box tree built from the styled document, with every box placed
// in document coordinates (the top left of the page is 0,0). Blocks stack
// with collapsing margins; inline content is broken into line boxes with
// text wrapping (at spaces, and between CJK characters); inline-blocks,
// floats (placed side by side in rows), simple tables (columns of equal or
// given widths) and absolutely placed boxes are laid out in a simplified
// way.
#include <memory>
#include <string>
#include <vector>

#include "platform/web_engine/dom.h"
#include "platform/web_engine/style.h"
#include "platform/web_engine/text_measurer.h"

namespace wke {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct LayoutBox;

// A piece of text on one line.
struct TextRun {
  float x = 0;         // left edge
  float baseline = 0;  // y of the baseline
  float width = 0;
  float top = 0, bottom = 0;  // the line box's extent, for hit testing
  int font = 0;
  std::wstring text;
  const ComputedStyle* style = nullptr;
  Node* node = nullptr;  // the text node
};

struct LineBox {
  float top = 0;
  float height = 0;
  float baseline = 0;
};

enum class BoxKind : uint8_t { Block, Inline, InlineBlock, Text, LineBreak };

struct LayoutBox {
  BoxKind kind = BoxKind::Block;
  Node* node = nullptr;                        // none for anonymous blocks
  std::shared_ptr<const ComputedStyle> style;  // anonymous blocks get their own
  LayoutBox* parent = nullptr;
  std::vector<std::unique_ptr<LayoutBox>> children;

  // The border box, and the used box widths.
  RectF frame;
  float margin[4] = {0, 0, 0, 0};
  float border[4] = {0, 0, 0, 0};
  float padding[4] = {0, 0, 0, 0};

  bool inlineContent = false;   // a block whose children are inline-level
  std::vector<LineBox> lines;   // inline content
  std::vector<TextRun> runs;    // inline content
  std::vector<RectF> fragments;  // inline boxes: one rectangle per line
  std::wstring markerText;       // list items
  float markerX = 0, markerBaseline = 0;
  int markerFont = 0;
  bool outOfFlow = false;  // absolutely placed

  RectF PaddingBox() const {
    return {frame.x + border[kLeft], frame.y + border[kTop], frame.w - border[kLeft] - border[kRight],
            frame.h - border[kTop] - border[kBottom]};
  }
  RectF ContentBox() const {
    RectF p = PaddingBox();
    return {p.x + padding[kLeft], p.y + padding[kTop], p.w - padding[kLeft] - padding[kRight],
            p.h - padding[kTop] - padding[kBottom]};
  }
  bool ClipsContent() const {
    if (!style || (style->overflowX == Overflow::Visible && style->overflowY == Overflow::Visible)) return false;
    // The overflow of html, and of body when html leaves its own visible,
    // belongs to the viewport (it hides the scroll bar), not to the box.
    if (!parent) return false;
    if (node && node->Is("body") && !parent->parent && parent->style &&
        parent->style->overflowX == Overflow::Visible && parent->style->overflowY == Overflow::Visible)
      return false;
    return true;
  }
};

struct LayoutResult {
  std::unique_ptr<LayoutBox> root;  // the html element's box, or none
  float contentWidth = 0;           // the extent of the page
  float contentHeight = 0;
  Color canvasColor = Color::Rgb(255, 255, 255);
  // The element whose background became the canvas (not painted again).
  const LayoutBox* canvasSource = nullptr;
};

// Lays out a styled document in a viewport of the given size.
LayoutResult LayOut(const Document& document, float viewportWidth, float viewportHeight, TextMeasurer& measurer);

// The deepest element at a point of the page (document coordinates):
// the element of the text or box painted topmost there, or the html
// element, or none.
Node* HitTest(const LayoutResult& layout, float x, float y);

// The rectangle a node's boxes cover (document coordinates), for dirty
// areas and scrolling into view; empty when it has none.
RectF BoundsOf(const LayoutResult& layout, const Node* node);

}  // namespace wke
