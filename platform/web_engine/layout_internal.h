#pragma once
// Shared between the layout files: the layout pass's state and the steps
// each file holds.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/web_engine/layout.h"

namespace wke::layout {

// Margins that meet collapse: the largest positive and the most negative.
struct CollapsingMargin {
  float positive = 0;
  float negative = 0;
  void Add(float m) {
    if (m > positive) positive = m;
    if (m < negative) negative = m;
  }
  void Add(const CollapsingMargin& o) {
    Add(o.positive);
    Add(o.negative);
  }
  float Value() const { return positive + negative; }
};

struct Intrinsic {
  float min = 0;
  float max = 0;
};

struct PendingAbsolute {
  LayoutBox* box;
  float staticX, staticY;
};

struct Context {
  TextMeasurer& measurer;
  float viewportWidth;
  float viewportHeight;
  std::vector<PendingAbsolute> absolutes;
  std::unordered_map<const LayoutBox*, Intrinsic> intrinsicCache;
};

// Construction (layout_tree.cpp).
std::unique_ptr<LayoutBox> BuildBoxTree(Node* root);
std::shared_ptr<const ComputedStyle> AnonymousBlockStyle(const ComputedStyle& parent);
bool IsFloating(const LayoutBox* box);
bool IsOutOfFlow(const LayoutBox* box);
bool IsTableCell(const LayoutBox* box);

// Block layout (layout_block.cpp). Lays out `box` with its border box's
// top-left at (x + margin-left, y) inside a containing block `cbWidth`
// wide (`cbHeight` < 0: indefinite). `shrinkToFit` sizes an auto width to
// the content (floats, inline-blocks, absolute boxes); `exactWidth` >= 0
// forces the border-box width (table cells). Returns the bottom margin
// that collapses with what follows.
struct BlockPlacement {
  float x = 0;
  float y = 0;
  float cbWidth = 0;
  float cbHeight = -1;
  bool shrinkToFit = false;
  float exactWidth = -1;
  bool topMarginCollapsedIntoParent = false;
};
CollapsingMargin LayOutBlock(Context& ctx, LayoutBox* box, const BlockPlacement& place);
// The top margin of a block with the margins of its first children that
// collapse through it.
CollapsingMargin CollapsedTopMargin(const LayoutBox* box, float cbWidth);
void ShiftSubtree(LayoutBox* box, float dx, float dy);
void ResolveBoxWidths(LayoutBox* box, float cbWidth);

// Intrinsic widths: of a box's border box plus margins, and of its content.
Intrinsic OuterIntrinsic(Context& ctx, const LayoutBox* box);
Intrinsic ContentIntrinsic(Context& ctx, const LayoutBox* box);

// Inline layout (layout_inline.cpp): fills box->lines, runs, fragments of
// the inline boxes and places atomic inlines; returns the content height.
float LayOutInlineContent(Context& ctx, LayoutBox* box, float contentX, float contentY, float width);
Intrinsic InlineIntrinsic(Context& ctx, const LayoutBox* box);

}  // namespace wke::layout
