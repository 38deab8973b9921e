// The layout pass as a whole, absolutely placed boxes, and questions asked
// of a finished layout (hit testing, bounds).
#include "platform/web_engine/layout.h"

#include <algorithm>

#include "platform/web_engine/layout_internal.h"

namespace wke {
namespace {

using layout::BlockPlacement;
using layout::Context;

// Runs after the in-flow pass, which queued each out-of-flow box with its static position. It
// iterates by index because laying out one absolute box can append nested ones to ctx.absolutes;
// the cap of 100000 bounds the loop.
void LayOutAbsolutes(Context& ctx) {
  // The list grows while boxes inside absolute boxes are met.
  for (size_t i = 0; i < ctx.absolutes.size() && i < 100000; ++i) {
    // The entry is copied rather than referenced, because LayOutBlock can push_back onto
    // ctx.absolutes and reallocate the vector.
    layout::PendingAbsolute pending = ctx.absolutes[i];
    LayoutBox* box = pending.box;
    const ComputedStyle& s = *box->style;
    // Fixed boxes use the viewport. Other boxes use the padding box of the nearest non-static
    // ancestor, or that ancestor's first line fragment if it is inline. With no such ancestor, the
    // viewport is used.
    RectF cb{0, 0, ctx.viewportWidth, ctx.viewportHeight};
    if (s.position != Position::Fixed) {
      for (LayoutBox* p = box->parent; p; p = p->parent) {
        if (p->style && p->style->position != Position::Static) {
          if (p->kind == BoxKind::Inline) {
            if (!p->fragments.empty()) cb = p->fragments.front();
          } else {
            cb = p->PaddingBox();
          }
          break;
        }
      }
    }
    layout::ResolveBoxWidths(box, cb.w);
    const Len* off = s.offset;
    BlockPlacement place;
    place.cbWidth = cb.w;
    place.cbHeight = cb.h;
    // With an auto width and both left and right set, the width fills the gap: a cb of 800 with
    // left 100, right 200 and no margins gives 500. Otherwise the box shrinks to fit.
    if (s.width.IsAuto() && !off[kLeft].IsAuto() && !off[kRight].IsAuto()) {
      place.exactWidth = std::max(0.0f, cb.w - off[kLeft].Resolve(cb.w) - off[kRight].Resolve(cb.w) -
                                            box->margin[kLeft] - box->margin[kRight]);
    } else {
      place.shrinkToFit = true;
    }
    layout::LayOutBlock(ctx, box, place);
    float x, y;
    // left wins over right and top over bottom. When both are auto, the box stays at its static
    // position plus its margin.
    if (!off[kLeft].IsAuto()) x = cb.x + off[kLeft].Resolve(cb.w) + box->margin[kLeft];
    else if (!off[kRight].IsAuto()) x = cb.Right() - off[kRight].Resolve(cb.w) - box->margin[kRight] - box->frame.w;
    else x = pending.staticX + box->margin[kLeft];
    if (!off[kTop].IsAuto()) y = cb.y + off[kTop].Resolve(cb.h) + box->margin[kTop];
    else if (!off[kBottom].IsAuto()) y = cb.Bottom() - off[kBottom].Resolve(cb.h) - box->margin[kBottom] - box->frame.h;
    else y = pending.staticY + box->margin[kTop];
    // Moves the whole subtree, runs and fragments included, from where LayOutBlock put it to the
    // final position.
    layout::ShiftSubtree(box, x - box->frame.x, y - box->frame.y);
  }
}

// Grows r so its right and bottom edges reach (x, y). It never shrinks r and never moves its
// origin.
void Extend(RectF& r, float x, float y) {
  r.w = std::max(r.w, x - r.x);
  r.h = std::max(r.h, y - r.y);
}

void Extent(const LayoutBox* box, RectF& page, int depth) {
  if (box->kind == BoxKind::Block || box->kind == BoxKind::InlineBlock) {
    Extend(page, box->frame.Right(), box->frame.Bottom());
    // A clipping block counts only its own frame, not descendants that overflow it.
    if (box->ClipsContent()) return;
  }
  for (const RectF& f : box->fragments) Extend(page, f.Right(), f.Bottom());
  for (const TextRun& r : box->runs) Extend(page, r.x + r.width, r.bottom);
  if (depth > kMaxTreeDepth + 16) return;
  for (const auto& c : box->children) Extent(c.get(), page, depth + 1);
}

Node* ElementOf(Node* n) {
  if (!n) return nullptr;
  // A text node maps to its parent element.
  return n->IsElement() ? n : n->ParentElement();
}

Node* HitBox(const LayoutBox* box, float x, float y, int depth);

Node* HitAtomics(const LayoutBox* box, float x, float y, int depth) {
  // Children are tried last first, so the one painted later (on top) wins. Inline boxes are
  // searched through for the inline-blocks and blocks nested in them.
  for (auto it = box->children.rbegin(); it != box->children.rend(); ++it) {
    const LayoutBox* c = it->get();
    Node* hit = nullptr;
    if (c->kind == BoxKind::Inline) hit = HitAtomics(c, x, y, depth + 1);
    else if (c->kind == BoxKind::InlineBlock || c->kind == BoxKind::Block) hit = HitBox(c, x, y, depth + 1);
    if (hit) return hit;
  }
  return nullptr;
}

Node* HitFragments(const LayoutBox* box, float x, float y, int depth) {
  for (auto it = box->children.rbegin(); it != box->children.rend(); ++it) {
    const LayoutBox* c = it->get();
    if (c->kind != BoxKind::Inline) continue;
    if (depth < kMaxTreeDepth + 16) {
      // Deeper inline boxes are checked before this box's own fragments, so the innermost element
      // at the point is returned.
      if (Node* deeper = HitFragments(c, x, y, depth + 1)) return deeper;
    }
    for (const RectF& f : c->fragments) {
      if (f.Contains(x, y)) return c->node;
    }
  }
  return nullptr;
}

Node* HitBox(const LayoutBox* box, float x, float y, int depth) {
  bool inside = box->frame.Contains(x, y);
  // Outside a clipping box's padding box its content is hidden, so only the box itself can be hit,
  // on its border.
  if (box->ClipsContent() && !box->PaddingBox().Contains(x, y)) return inside ? box->node : nullptr;
  if (depth > kMaxTreeDepth + 16) return inside ? box->node : nullptr;
  // For inline content, the order is atomic boxes first, then text runs, then the line fragments
  // of inline boxes.
  if (box->inlineContent) {
    if (Node* hit = HitAtomics(box, x, y, depth)) return hit;
    for (auto it = box->runs.rbegin(); it != box->runs.rend(); ++it) {
      if (x >= it->x && x < it->x + it->width && y >= it->top && y < it->bottom)
        return it->node ? ElementOf(it->node) : box->node;
    }
    if (Node* hit = HitFragments(box, x, y, depth)) return hit;
  } else {
    for (auto it = box->children.rbegin(); it != box->children.rend(); ++it) {
      if (Node* hit = HitBox(it->get(), x, y, depth + 1)) return hit;
    }
  }
  // When nothing inside was hit, the box itself is the hit if the point lies in its frame.
  return inside ? box->node : nullptr;
}

void Union(RectF& r, const RectF& o, bool& any) {
  // A rectangle with neither width nor height is ignored. The first one counted replaces whatever
  // r held, which `any` records.
  if (o.w <= 0 && o.h <= 0) return;
  if (!any) {
    r = o;
    any = true;
    return;
  }
  float x0 = std::min(r.x, o.x), y0 = std::min(r.y, o.y);
  float x1 = std::max(r.Right(), o.Right()), y1 = std::max(r.Bottom(), o.Bottom());
  r = {x0, y0, x1 - x0, y1 - y0};
}

bool Within(const Node* n, const Node* scope) { return n && (n == scope || scope->IsAncestorOf(n)); }

void Bounds(const LayoutBox* box, const Node* node, bool inside, RectF& r, bool& any, int depth) {
  // Once a box lies within the node, all its descendants count. Otherwise only text runs whose
  // node lies within the node count, so a text node's bounds come from its runs alone.
  bool mine = inside || Within(box->node, node);
  if (mine) {
    if (box->kind == BoxKind::Block || box->kind == BoxKind::InlineBlock) Union(r, box->frame, any);
    for (const RectF& f : box->fragments) Union(r, f, any);
  }
  for (const TextRun& run : box->runs) {
    if (mine || Within(run.node, node)) Union(r, {run.x, run.top, run.width, run.bottom - run.top}, any);
  }
  if (depth > kMaxTreeDepth + 16) return;
  for (const auto& c : box->children) Bounds(c.get(), node, mine && box->node != nullptr ? true : mine, r, any, depth + 1);
}

}  // namespace

LayoutResult LayOut(const Document& document, float viewportWidth, float viewportHeight, TextMeasurer& measurer) {
  LayoutResult result;
  Node* html = document.documentElement();
  result.root = layout::BuildBoxTree(html);
  result.contentWidth = 0;
  result.contentHeight = 0;
  if (!result.root) return result;
  Context ctx{measurer, viewportWidth, viewportHeight, {}, {}};
  BlockPlacement place;
  place.cbWidth = viewportWidth;
  place.cbHeight = viewportHeight;
  // The root's top margin, collapsed with the first children it passes through, offsets it from
  // the top of the page.
  place.y = layout::CollapsedTopMargin(result.root.get(), viewportWidth).Value();
  layout::LayOutBlock(ctx, result.root.get(), place);
  // Absolute boxes go last, because their containing blocks must already be placed.
  LayOutAbsolutes(ctx);

  RectF page{0, 0, 0, 0};
  Extent(result.root.get(), page, 0);
  // The page reaches at least the root's bottom margin edge.
  Extend(page, 0, result.root->frame.Bottom() + result.root->margin[kBottom]);
  result.contentWidth = page.w;
  result.contentHeight = page.h;

  // The canvas takes the root's background, or else the body's.
  const LayoutBox* root = result.root.get();
  if (!root->style->backgroundColor.IsTransparent()) {
    result.canvasColor = root->style->backgroundColor;
    result.canvasSource = root;
  } else {
    for (const auto& c : root->children) {
      if (c->node && c->node->Is("body")) {
        if (!c->style->backgroundColor.IsTransparent()) {
          result.canvasColor = c->style->backgroundColor;
          result.canvasSource = c.get();
        }
        break;
      }
    }
  }
  // A canvas colour that is not opaque is drawn over white.
  if (result.canvasColor.a != 255) {
    Color c = result.canvasColor;
    // Blends each channel over white. At alpha 128, a red of 0 becomes (0*128 + 255*127)/255 =
    // 127.
    auto blend = [&](uint8_t v) { return uint8_t((v * c.a + 255 * (255 - c.a)) / 255); };
    result.canvasColor = Color::Rgb(blend(c.r), blend(c.g), blend(c.b));
  }
  return result;
}

Node* HitTest(const LayoutResult& layout, float x, float y) {
  if (!layout.root) return nullptr;
  Node* hit = HitBox(layout.root.get(), x, y, 0);
  // A point that hits nothing still returns the html element.
  return hit ? hit : layout.root->node;
}

RectF BoundsOf(const LayoutResult& layout, const Node* node) {
  RectF r;
  bool any = false;
  if (layout.root && node) Bounds(layout.root.get(), node, false, r, any, 0);
  // Returns an empty RectF when none of the node's boxes or runs has any size.
  return any ? r : RectF{};
}

}  // namespace wke
