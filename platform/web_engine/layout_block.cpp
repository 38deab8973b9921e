// Block layout: widths, heights, collapsing margins, floats, tables,
// absolutely placed boxes, and intrinsic widths.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/web_engine/layout_internal.h"

namespace wke::layout {
namespace {

constexpr float kInfinite = std::numeric_limits<float>::infinity();

// True for the box of the element whose parent is the Document node.
bool IsRoot(const LayoutBox* b) {
  return b->node && b->node->parent() && b->node->parent()->type() == NodeType::Document;
}

// Boxes that start their own formatting context. Child margins never collapse through their edges.
bool EstablishesContext(const LayoutBox* b) {
  const ComputedStyle& s = *b->style;
  return b->kind == BoxKind::InlineBlock || IsFloating(b) || b->outOfFlow || s.overflowX != Overflow::Visible ||
         s.overflowY != Overflow::Visible || s.display == Display::TableCell || s.display == Display::Table ||
         s.display == Display::TableRow || IsRoot(b);
}

const LayoutBox* FirstInFlowChild(const LayoutBox* b) {
  for (const auto& c : b->children) {
    if (c->outOfFlow) continue;
    return c.get();
  }
  return nullptr;
}

// A top margin joins the first child's only when nothing separates them: no context, no inline
// content, no top border or padding. A percent padding counts as separating even though it
// resolves to 0 against a width of 0 here.
bool CollapsesTopThrough(const LayoutBox* b) {
  return !EstablishesContext(b) && !b->inlineContent && b->style->UsedBorder(kTop) == 0 &&
         b->style->padding[kTop].Resolve(0) == 0 && b->style->padding[kTop].kind != Len::Kind::Percent;
}

// The bottom edge also needs an auto height and a zero min-height. Otherwise the box's own height
// would sit between the last child's margin and its own.
bool CollapsesBottomThrough(const LayoutBox* b) {
  const ComputedStyle& s = *b->style;
  return !EstablishesContext(b) && !b->inlineContent && s.UsedBorder(kBottom) == 0 &&
         s.padding[kBottom].Resolve(0) == 0 && s.padding[kBottom].kind != Len::Kind::Percent && s.height.IsAuto() &&
         s.minHeight.Resolve(0) == 0;
}

// Auto margins count as 0 until LayOutBlock centres or pushes a sized box.
float MarginValue(const Len& l, float cbWidth) { return l.IsAuto() ? 0 : l.Resolve(cbWidth); }

bool IsTableRow(const LayoutBox* b) { return b->style && b->style->display == Display::TableRow; }

bool IsRowGroup(const LayoutBox* b) {
  // A non-empty block made only of table rows acts as a row group. An empty block does not.
  if (b->kind != BoxKind::Block || b->inlineContent || b->children.empty()) return false;
  for (const auto& c : b->children) {
    if (!IsTableRow(c.get())) return false;
  }
  return true;
}

std::vector<LayoutBox*> CellsOf(const LayoutBox* row) {
  std::vector<LayoutBox*> cells;
  for (const auto& c : row->children) {
    if (!c->outOfFlow) cells.push_back(c.get());
  }
  return cells;
}

std::vector<LayoutBox*> RowsOf(const LayoutBox* table) {
  std::vector<LayoutBox*> rows;
  for (const auto& c : table->children) {
    if (IsTableRow(c.get())) rows.push_back(c.get());
    else if (IsRowGroup(c.get())) {
      for (const auto& r : c->children) rows.push_back(r.get());
    }
  }
  return rows;
}

// Each column takes the largest min and max outer intrinsic widths among its cells. If the max
// widths fit, the extra space is shared in proportion to each max. If even the mins overflow, the
// mins are used. Otherwise every column moves from min toward max by the same fraction: mins 50,50
// and maxes 150,250 in 200 give t = 100/300, so 83.3 and 116.7.
std::vector<float> ColumnWidths(Context& ctx, const std::vector<LayoutBox*>& rows, float width) {
  size_t columns = 0;
  for (LayoutBox* r : rows) columns = std::max(columns, CellsOf(r).size());
  std::vector<float> minW(columns, 0), maxW(columns, 0);
  for (LayoutBox* r : rows) {
    std::vector<LayoutBox*> cells = CellsOf(r);
    for (size_t i = 0; i < cells.size(); ++i) {
      Intrinsic in = OuterIntrinsic(ctx, cells[i]);
      minW[i] = std::max(minW[i], in.min);
      maxW[i] = std::max(maxW[i], in.max);
    }
  }
  float sumMin = 0, sumMax = 0;
  for (size_t i = 0; i < columns; ++i) {
    sumMin += minW[i];
    sumMax += maxW[i];
  }
  std::vector<float> widths(columns, 0);
  if (columns == 0) return widths;
  if (sumMax <= width) {
    float extra = width - sumMax;
    for (size_t i = 0; i < columns; ++i)
      widths[i] = maxW[i] + (sumMax > 0 ? extra * maxW[i] / sumMax : extra / columns);
  } else if (sumMin >= width) {
    widths = minW;
  } else {
    float t = (width - sumMin) / std::max(sumMax - sumMin, 0.001f);
    for (size_t i = 0; i < columns; ++i) widths[i] = minW[i] + (maxW[i] - minW[i]) * t;
  }
  return widths;
}

// Moves everything inside box but not its own frame. Children's frames and fragments are moved
// here before recursing, and past the depth cap children are left where they are.
void ShiftContents(LayoutBox* box, float dx, float dy, int depth) {
  for (TextRun& r : box->runs) {
    r.x += dx;
    r.baseline += dy;
    r.top += dy;
    r.bottom += dy;
  }
  for (LineBox& l : box->lines) {
    l.top += dy;
    l.baseline += dy;
  }
  box->markerX += dx;
  box->markerBaseline += dy;
  if (depth > kMaxTreeDepth + 16) return;
  for (const auto& c : box->children) {
    LayoutBox* child = c.get();
    child->frame.x += dx;
    child->frame.y += dy;
    for (RectF& f : child->fragments) {
      f.x += dx;
      f.y += dy;
    }
    ShiftContents(child, dx, dy, depth + 1);
  }
}

// Cells sit side by side at their column widths. The row is as tall as its tallest cell, or its px
// height if that is taller. Shorter cells are stretched to that height, and for middle or bottom
// alignment their contents are moved down: an extra 40 with middle moves them 20.
float LayOutRow(Context& ctx, LayoutBox* row, float x, float y, float width, const std::vector<float>& columns) {
  ResolveBoxWidths(row, width);
  row->frame = {x, y, width, 0};
  std::vector<LayoutBox*> cells = CellsOf(row);
  float cellX = x;
  float height = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    float w = i < columns.size() ? columns[i] : 0;
    BlockPlacement place;
    place.x = cellX;
    place.y = y;
    place.cbWidth = w;
    place.exactWidth = w;
    LayOutBlock(ctx, cells[i], place);
    cells[i]->frame.x = cellX;
    height = std::max(height, cells[i]->frame.h);
    cellX += w;
  }
  if (!row->style->height.IsAuto() && row->style->height.kind == Len::Kind::Px)
    height = std::max(height, row->style->height.value);
  for (LayoutBox* cell : cells) {
    float extra = height - cell->frame.h;
    if (extra > 0) {
      VerticalAlign va = cell->style->verticalAlign;
      float d = va == VerticalAlign::Middle ? extra / 2 : va == VerticalAlign::Bottom ? extra : 0;
      if (d > 0) ShiftContents(cell, 0, d, 0);
      cell->frame.h = height;
    }
  }
  row->frame.h = height;
  return height;
}

float LayOutTableContent(Context& ctx, LayoutBox* table, float x, float y, float width) {
  // Rows, including rows inside row groups, stack without margins. Other in-flow children are laid
  // out as blocks with collapsed margins, and out-of-flow ones are queued at the current cursor.
  // Returns the height used.
  std::vector<float> columns = ColumnWidths(ctx, RowsOf(table), width);
  float cursor = y;
  for (const auto& c : table->children) {
    LayoutBox* child = c.get();
    if (child->outOfFlow) {
      ctx.absolutes.push_back({child, x, cursor});
      continue;
    }
    if (IsTableRow(child)) {
      cursor += LayOutRow(ctx, child, x, cursor, width, columns);
    } else if (IsRowGroup(child)) {
      ResolveBoxWidths(child, width);
      float start = cursor;
      for (const auto& r : child->children) cursor += LayOutRow(ctx, r.get(), x, cursor, width, columns);
      child->frame = {x, start, width, cursor - start};
    } else {
      BlockPlacement place;
      place.x = x;
      place.y = cursor + CollapsedTopMargin(child, width).Value();
      place.cbWidth = width;
      CollapsingMargin bottom = LayOutBlock(ctx, child, place);
      cursor = child->frame.Bottom() + bottom.Value();
    }
  }
  return cursor - y;
}

// Floats that follow each other are placed in rows: left ones from the
// left, right ones from the right, a new row when one does not fit.
float LayOutFloatRun(Context& ctx, const std::vector<LayoutBox*>& floats, float x, float top, float width) {
  // left and right are the free edges of the current row, and rowBottom is its lowest outer
  // bottom. With a width of 300, floats of 200 and 150 put the second on a new row at the first
  // one's bottom.
  float left = x, right = x + width, rowTop = top, rowBottom = top;
  for (LayoutBox* f : floats) {
    BlockPlacement place;
    place.cbWidth = width;
    place.shrinkToFit = true;
    LayOutBlock(ctx, f, place);
    float outerW = f->frame.w + f->margin[kLeft] + f->margin[kRight];
    float outerH = f->frame.h + f->margin[kTop] + f->margin[kBottom];
    // A float that does not fit starts a new row, unless the row is still empty, in which case it
    // overflows in place. The 0.01 tolerance keeps an exactly fitting float in the row despite
    // rounding.
    if (left + outerW > right + 0.01f && (left > x || right < x + width)) {
      rowTop = rowBottom;
      left = x;
      right = x + width;
    }
    float targetX;
    if (f->style->floating == Float::Right) {
      targetX = right - outerW + f->margin[kLeft];
      right -= outerW;
    } else {
      targetX = left + f->margin[kLeft];
      left += outerW;
    }
    // Each float was already laid out somewhere; this moves it into its slot in the row.
    ShiftSubtree(f, targetX - f->frame.x, rowTop + f->margin[kTop] - f->frame.y);
    rowBottom = std::max(rowBottom, rowTop + outerH);
  }
  return rowBottom;
}

// Returns the first line's baseline, searching down through in-flow block children. Returns -1
// when there is none or past depth 32.
float ListMarkerBaseline(const LayoutBox* box, int depth) {
  if (!box->lines.empty()) return box->lines.front().baseline;
  if (depth > 32) return -1;
  for (const auto& c : box->children) {
    if (c->kind != BoxKind::Block || c->outOfFlow) continue;
    float b = ListMarkerBaseline(c.get(), depth + 1);
    if (b >= 0) return b;
  }
  return -1;
}

}  // namespace

// Percent padding and margins resolve against the containing block's width. Negative padding is
// clamped to 0; margins are not.
void ResolveBoxWidths(LayoutBox* box, float cbWidth) {
  const ComputedStyle& s = *box->style;
  for (int side = 0; side < 4; ++side) {
    box->border[side] = s.UsedBorder(side);
    box->padding[side] = std::max(0.0f, s.padding[side].Resolve(cbWidth));
    box->margin[side] = MarginValue(s.margin[side], cbWidth);
  }
}

// Starts with the box's top margin and descends into the first in-flow block child while the top
// collapses through. This gathers every margin that collapses at this edge; the cap of 64 bounds
// the walk.
CollapsingMargin CollapsedTopMargin(const LayoutBox* box, float cbWidth) {
  CollapsingMargin m;
  const LayoutBox* b = box;
  for (int depth = 0; b && depth < 64; ++depth) {
    m.Add(MarginValue(b->style->margin[kTop], cbWidth));
    if (!CollapsesTopThrough(b)) break;
    const LayoutBox* child = FirstInFlowChild(b);
    if (!child || child->kind != BoxKind::Block || IsFloating(child)) break;
    b = child;
  }
  return m;
}

// Unlike ShiftContents, this also moves the box's own frame and fragments. A zero offset returns
// at once.
void ShiftSubtree(LayoutBox* box, float dx, float dy) {
  if (dx == 0 && dy == 0) return;
  box->frame.x += dx;
  box->frame.y += dy;
  for (RectF& f : box->fragments) {
    f.x += dx;
    f.y += dy;
  }
  ShiftContents(box, dx, dy, 0);
}

Intrinsic ContentIntrinsic(Context& ctx, const LayoutBox* box) {
  // Results are cached per box in ctx, so repeated queries from column sizing and shrink-to-fit
  // walk each subtree once.
  auto& cache = ctx.intrinsicCache;
  auto found = cache.find(box);
  if (found != cache.end()) return found->second;
  Intrinsic out;
  const ComputedStyle& s = *box->style;
  if (box->inlineContent) {
    out = InlineIntrinsic(ctx, box);
  } else if (s.display == Display::Table) {
    // A table takes the widest row, where a row's width is the sum of its cells' widths.
    for (LayoutBox* row : RowsOf(box)) {
      Intrinsic r;
      for (LayoutBox* cell : CellsOf(row)) {
        Intrinsic c = OuterIntrinsic(ctx, cell);
        r.min += c.min;
        r.max += c.max;
      }
      out.min = std::max(out.min, r.min);
      out.max = std::max(out.max, r.max);
    }
  } else if (s.display == Display::TableRow) {
    for (LayoutBox* cell : CellsOf(box)) {
      Intrinsic c = OuterIntrinsic(ctx, cell);
      out.min += c.min;
      out.max += c.max;
    }
  } else {
    // Consecutive floats count as one line side by side: their max widths add, and their min is
    // the largest single min. Any in-flow block ends the run.
    Intrinsic floatRow;
    for (const auto& c : box->children) {
      if (c->outOfFlow) continue;
      Intrinsic ci = OuterIntrinsic(ctx, c.get());
      if (IsFloating(c.get())) {
        floatRow.max += ci.max;
        floatRow.min = std::max(floatRow.min, ci.min);
        continue;
      }
      out.min = std::max({out.min, ci.min, floatRow.min});
      out.max = std::max({out.max, ci.max, floatRow.max});
      floatRow = {};
    }
    out.min = std::max(out.min, floatRow.min);
    out.max = std::max(out.max, floatRow.max);
  }
  // max is never left below min.
  out.max = std::max(out.max, out.min);
  cache[box] = out;
  return out;
}

Intrinsic OuterIntrinsic(Context& ctx, const LayoutBox* box) {
  const ComputedStyle& s = *box->style;
  // Only px padding, margins and widths count; percent and auto ones count as 0 here.
  auto px = [](const Len& l) { return l.kind == Len::Kind::Px ? l.value : 0.0f; };
  float extras = 0;
  for (int side : {kLeft, kRight}) extras += s.UsedBorder(side) + px(s.padding[side]);
  float margins = px(s.margin[kLeft]) + px(s.margin[kRight]);
  Intrinsic out;
  if (s.width.kind == Len::Kind::Px) {
    // With border-box, the px width already includes border and padding, but it is never taken as
    // less than them.
    float w = s.boxSizing == BoxSizing::BorderBox ? std::max(s.width.value, extras) : s.width.value + extras;
    out.min = out.max = w;
  } else {
    out = ContentIntrinsic(ctx, box);
    if (s.maxWidth.kind == Len::Kind::Px) {
      out.max = std::min(out.max, s.maxWidth.value);
      out.min = std::min(out.min, s.maxWidth.value);
    }
    if (s.minWidth.kind == Len::Kind::Px) {
      out.max = std::max(out.max, s.minWidth.value);
      out.min = std::max(out.min, s.minWidth.value);
    }
    out.min += extras;
    out.max += extras;
  }
  out.min += margins;
  out.max += margins;
  return out;
}

CollapsingMargin LayOutBlock(Context& ctx, LayoutBox* box, const BlockPlacement& place) {
  const ComputedStyle& s = *box->style;
  float cbWidth = std::max(0.0f, place.cbWidth);
  ResolveBoxWidths(box, cbWidth);
  box->lines.clear();
  box->runs.clear();
  float hExtras = box->border[kLeft] + box->border[kRight] + box->padding[kLeft] + box->padding[kRight];
  float vExtras = box->border[kTop] + box->border[kBottom] + box->padding[kTop] + box->padding[kBottom];
  bool shrink = place.shrinkToFit || (s.display == Display::Table && s.width.IsAuto());
  float ml = box->margin[kLeft], mr = box->margin[kRight];

  auto toContent = [&](float w) { return s.boxSizing == BoxSizing::BorderBox ? std::max(0.0f, w - hExtras) : w; };
  float contentW;
  bool widthGiven = false;
  // exactWidth (a border-box width) wins, then the style width, then shrink-to-fit, then filling
  // the containing block less margins. Shrink-to-fit with min 100, max 400 and 250 available gives
  // 250.
  if (place.exactWidth >= 0) {
    contentW = std::max(0.0f, place.exactWidth - hExtras);
  } else if (!s.width.IsAuto()) {
    contentW = toContent(s.width.Resolve(cbWidth));
    widthGiven = true;
  } else if (shrink) {
    Intrinsic in = ContentIntrinsic(ctx, box);
    float avail = std::max(0.0f, cbWidth - ml - mr - hExtras);
    contentW = std::min(std::max(in.min, avail), in.max);
  } else {
    contentW = std::max(0.0f, cbWidth - ml - mr - hExtras);
  }
  // min- and max-width apply unless the width is exact. A clamp makes the width count as given, so
  // auto margins can then place the box.
  if (place.exactWidth < 0) {
    float maxW = s.maxWidth.IsAuto() ? kInfinite : toContent(s.maxWidth.Resolve(cbWidth));
    float minW = toContent(s.minWidth.Resolve(cbWidth));
    float clamped = std::max(std::min(contentW, maxW), minW);
    if (clamped != contentW) widthGiven = true;
    contentW = clamped;
  }
  contentW = std::min(contentW, 1e6f);
  // Auto margins share what is left. If both are auto, they centre the box: 800 - 600 leaves 200,
  // giving 100 on each side.
  if (widthGiven && !shrink && place.exactWidth < 0) {
    float remaining = cbWidth - contentW - hExtras;
    bool autoL = s.margin[kLeft].IsAuto(), autoR = s.margin[kRight].IsAuto();
    if (autoL && autoR) {
      ml = mr = std::max(0.0f, (remaining) / 2);
    } else if (autoL) {
      ml = std::max(0.0f, remaining - mr);
    } else if (autoR) {
      mr = remaining - ml;
    }
    box->margin[kLeft] = ml;
    box->margin[kRight] = mr;
  }

  box->frame.x = place.x + ml;
  box->frame.y = place.y;
  box->frame.w = contentW + hExtras;
  float contentX = box->frame.x + box->border[kLeft] + box->padding[kLeft];
  float contentY = box->frame.y + box->border[kTop] + box->padding[kTop];

  // -1 means no definite height. A percent height needs a known containing-block height.
  float definiteHeight = -1;
  if (s.height.kind == Len::Kind::Px) definiteHeight = s.height.value;
  else if (s.height.kind == Len::Kind::Percent && place.cbHeight >= 0) definiteHeight = s.height.Resolve(place.cbHeight);
  if (definiteHeight >= 0 && s.boxSizing == BoxSizing::BorderBox) definiteHeight = std::max(0.0f, definiteHeight - vExtras);

  float contentH = 0;
  CollapsingMargin carried;
  bool carriedOut = false;
  if (box->inlineContent) {
    contentH = LayOutInlineContent(ctx, box, contentX, contentY, contentW);
  } else if (s.display == Display::Table) {
    contentH = LayOutTableContent(ctx, box, contentX, contentY, contentW);
  } else if (s.display == Display::TableRow) {
    std::vector<LayoutBox*> rows{box};
    std::vector<float> columns = ColumnWidths(ctx, rows, contentW);
    std::vector<LayoutBox*> cells = CellsOf(box);
    float cellX = contentX;
    for (size_t i = 0; i < cells.size(); ++i) {
      BlockPlacement cp;
      cp.x = cellX;
      cp.y = contentY;
      cp.cbWidth = columns[i];
      cp.exactWidth = columns[i];
      LayOutBlock(ctx, cells[i], cp);
      contentH = std::max(contentH, cells[i]->frame.h);
      cellX += columns[i];
    }
  } else {
    // When the top collapses through, CollapsedTopMargin already counted the first child's margin
    // in this box's own top margin, so that child gets no further gap.
    bool absorbFirst = CollapsesTopThrough(box);
    float cursor = contentY;
    CollapsingMargin pending;
    bool first = true;
    float childCbHeight = definiteHeight;
    for (size_t i = 0; i < box->children.size(); ++i) {
      LayoutBox* child = box->children[i].get();
      if (child->outOfFlow) {
        // An absolute child records its static position, including any pending margin.
        ctx.absolutes.push_back({child, contentX, cursor + pending.Value()});
        continue;
      }
      if (IsFloating(child)) {
        std::vector<LayoutBox*> run;
        while (i < box->children.size() && IsFloating(box->children[i].get())) run.push_back(box->children[i++].get());
        --i;
        cursor = LayOutFloatRun(ctx, run, contentX, cursor + pending.Value(), contentW);
        // A float run ends margin collapsing, so the pending margin is dropped.
        pending = {};
        first = false;
        continue;
      }
      CollapsingMargin top = CollapsedTopMargin(child, contentW);
      float gap;
      if (first && absorbFirst) {
        gap = 0;
      } else {
        CollapsingMargin m = pending;
        m.Add(top);
        gap = m.Value();
      }
      BlockPlacement cp;
      cp.x = contentX;
      cp.y = cursor + gap;
      cp.cbWidth = contentW;
      cp.cbHeight = childCbHeight;
      if (child->kind == BoxKind::InlineBlock) cp.shrinkToFit = true;
      pending = LayOutBlock(ctx, child, cp);
      float shiftY = 0;
      // LayOutBlock already moved the child by its relative offset. Subtracting it keeps the flow
      // cursor at the child's unshifted bottom.
      if (child->style->position == Position::Relative) {
        const Len* off = child->style->offset;
        shiftY = !off[kTop].IsAuto() ? off[kTop].Resolve(definiteHeight >= 0 ? definiteHeight : 0)
                 : !off[kBottom].IsAuto() ? -off[kBottom].Resolve(definiteHeight >= 0 ? definiteHeight : 0) : 0;
      }
      cursor = child->frame.Bottom() - shiftY;
      first = false;
    }
    // If the bottom collapses through, the last child's margin is passed out with this box's own
    // instead of being added to its height.
    if (!first && CollapsesBottomThrough(box)) {
      contentH = cursor - contentY;
      carried = pending;
      carriedOut = true;
    } else {
      contentH = cursor - contentY + std::max(0.0f, pending.Value());
    }
  }

  // A definite height replaces the content height, and min- and max-height then clamp the result.
  if (definiteHeight >= 0) contentH = definiteHeight;
  float maxH = s.maxHeight.IsAuto() || (s.maxHeight.kind == Len::Kind::Percent && place.cbHeight < 0)
                   ? kInfinite
                   : s.maxHeight.Resolve(place.cbHeight);
  float minH = s.minHeight.kind == Len::Kind::Percent && place.cbHeight < 0 ? 0 : s.minHeight.Resolve(place.cbHeight);
  if (s.boxSizing == BoxSizing::BorderBox) {
    maxH = std::max(0.0f, maxH - vExtras);
    minH = std::max(0.0f, minH - vExtras);
  }
  contentH = std::max(std::min(contentH, maxH), minH);
  box->frame.h = std::min(contentH + vExtras, 1e7f);

  if (!box->markerText.empty()) {
    int font = ctx.measurer.FontFor(s);
    float w = ctx.measurer.Width(font, box->markerText);
    box->markerFont = font;
    // The marker sits left of the content with half a font size between them. It aligns to the
    // first line's baseline, or one ascent below the content top when there is no line.
    box->markerX = contentX - w - s.fontSize * 0.5f;
    float b = ListMarkerBaseline(box, 0);
    box->markerBaseline = b >= 0 ? b : contentY + ctx.measurer.Metrics(font).ascent;
  }

  // A relative offset moves the finished box and its contents; callers undo it when advancing
  // their cursor.
  if (s.position == Position::Relative) {
    const Len* off = s.offset;
    float dx = !off[kLeft].IsAuto() ? off[kLeft].Resolve(cbWidth) : !off[kRight].IsAuto() ? -off[kRight].Resolve(cbWidth) : 0;
    float ch = place.cbHeight >= 0 ? place.cbHeight : 0;
    float dy = !off[kTop].IsAuto() ? off[kTop].Resolve(ch) : !off[kBottom].IsAuto() ? -off[kBottom].Resolve(ch) : 0;
    ShiftSubtree(box, dx, dy);
  }

  // The bottom margin is merged with any child margin carried out, so the caller can collapse it
  // with the next sibling.
  CollapsingMargin out;
  out.Add(box->margin[kBottom]);
  if (carriedOut) out.Add(carried);
  return out;
}

}  // namespace wke::layout
