// Inline formatting: whitespace, line breaking, line boxes, inline boxes
// and atomic inlines.
#include <algorithm>
#include <cmath>

#include "platform/web_engine/layout_internal.h"
#include "platform/web_engine/utf8.h"

namespace wke::layout {
namespace {

// One entry in the flat sequence that Collect builds from the box tree. Open and Close bracket the
// contents of an inline box, Text carries whitespace-processed text, and Break marks a forced line
// end. `font` is filled in only for Text items, by TextAtoms.
struct Item {
  enum class Type : uint8_t { Text, Open, Close, Atomic, Break, OutOfFlow };
  Type type = Type::Text;
  LayoutBox* box = nullptr;
  const ComputedStyle* style = nullptr;
  int font = 0;
  std::wstring text;
  Node* node = nullptr;
};

// The unit of line breaking. `item` indexes items_, and [start, end) is a range of that item's
// text; it is only set for Word and Space atoms. `hidden` and a zero `width` are set together by
// TrimSpaces for spaces dropped at a line's edge.
struct Atom {
  enum class Kind : uint8_t { Word, Space, Open, Close, Atomic, Break, OutOfFlow };
  Kind kind = Kind::Word;
  int item = 0;
  size_t start = 0, end = 0;
  float width = 0;
  float minWidth = 0;  // atomic inlines, for the intrinsic minimum
  bool cjk = false, openPunct = false, closePunct = false;
  bool wrap = true;       // the text may wrap here (white-space)
  bool collapsible = true;  // a space that goes away at a line's edge
  bool hidden = false;
};

// Only membership in these code point ranges matters. Each matching character becomes its own Word
// atom, so a line may break between any two of them.
bool IsCjk(wchar_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Only characters listed in the table count. CanBreakBetween forbids a break before them, so they
// stay on the line of the character they follow.
bool IsClosingPunct(wchar_t c) {
  static constexpr wchar_t kClosing[] = {0xFF0C, 0x3002, 0x3001, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0xFF09,
                                         0x300D, 0x300F, 0x300B, 0x3009, 0x3011, 0x201D, 0x2019, 0xFF0E,
                                         0x30FC, 0x3015, 0xFF3D, 0xFF5D};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

// Only characters listed in the table count. CanBreakBetween forbids a break after them, so they
// move to the next line with what follows.
bool IsOpeningPunct(wchar_t c) {
  static constexpr wchar_t kOpening[] = {0xFF08, 0x300C, 0x300E, 0x300A, 0x3008, 0x3010,
                                         0x201C, 0x2018, 0x3014, 0xFF3B, 0xFF5B};
  return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

// Pre appears in neither list, so it neither wraps nor collapses. NoWrap collapses but does not
// wrap, and PreWrap wraps but keeps spaces.
bool Wraps(WhiteSpace ws) { return ws == WhiteSpace::Normal || ws == WhiteSpace::PreWrap || ws == WhiteSpace::PreLine; }
bool CollapsesSpaces(WhiteSpace ws) {
  return ws == WhiteSpace::Normal || ws == WhiteSpace::NoWrap || ws == WhiteSpace::PreLine;
}

class InlineBuilder {
 public:
  // With `intrinsic` set, atomic inlines are measured by OuterIntrinsic instead of being laid out,
  // and Place is not meant to be used.
  InlineBuilder(Context& ctx, float availWidth, bool intrinsic)
      : ctx_(ctx), avail_(availWidth), intrinsic_(intrinsic) {}

  // Flattens the inline subtree into items_ in document order. Past the depth limit an inline box
  // still gets its Open and Close items, but its children are skipped.
  void Collect(LayoutBox* b, int depth) {
    for (const auto& owned : b->children) {
      LayoutBox* child = owned.get();
      switch (child->kind) {
        case BoxKind::Text: AddText(child); break;
        case BoxKind::Inline:
          Push(Item::Type::Open, child);
          if (depth < kMaxTreeDepth + 8) Collect(child, depth + 1);
          Push(Item::Type::Close, child);
          break;
        case BoxKind::InlineBlock:
          Push(Item::Type::Atomic, child);
          // Content after an inline-block counts as not following a space, so a space right after
          // it is kept.
          lastSpace_ = false;
          break;
        case BoxKind::LineBreak:
          Push(Item::Type::Break, child);
          // A space right after a forced break is dropped.
          lastSpace_ = true;
          break;
        case BoxKind::Block:
          // An in-flow block child is placed on the line like an inline-block.
          if (child->outOfFlow) Push(Item::Type::OutOfFlow, child);
          else Push(Item::Type::Atomic, child);
          break;
      }
    }
  }

  // Must run after Collect and after ResolveInlineBoxes, because it reads the inline boxes'
  // margins, borders and paddings. A Text item can yield several atoms; every other item yields
  // exactly one.
  void MakeAtoms() {
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& it = items_[i];
      Atom a;
      a.item = static_cast<int>(i);
      switch (it.type) {
        case Item::Type::Text: TextAtoms(static_cast<int>(i)); continue;
        case Item::Type::Open:
          a.kind = Atom::Kind::Open;
          // An Open atom takes up the box's whole left edge, so the line breaker counts that width
          // before the first content of the box.
          a.width = it.box->margin[kLeft] + it.box->border[kLeft] + it.box->padding[kLeft];
          break;
        case Item::Type::Close:
          a.kind = Atom::Kind::Close;
          a.width = it.box->margin[kRight] + it.box->border[kRight] + it.box->padding[kRight];
          break;
        case Item::Type::Atomic:
          a.kind = Atom::Kind::Atomic;
          if (intrinsic_) {
            Intrinsic in = OuterIntrinsic(ctx_, it.box);
            a.width = in.max;
            a.minWidth = in.min;
          } else {
            BlockPlacement place;
            place.cbWidth = avail_;
            place.shrinkToFit = true;
            // Lays the box out at its shrink-to-fit width within the full line width. PlaceLine
            // later moves it to its place with ShiftSubtree.
            LayOutBlock(ctx_, it.box, place);
            a.width = it.box->frame.w + it.box->margin[kLeft] + it.box->margin[kRight];
          }
          break;
        case Item::Type::Break: a.kind = Atom::Kind::Break; break;
        case Item::Type::OutOfFlow: a.kind = Atom::Kind::OutOfFlow; break;
      }
      atoms_.push_back(a);
    }
  }

  // max is the widest line between forced breaks, with every space counted. min is the widest run
  // that has no break opportunity in it. For example, "foo"(30), a collapsible space(5) and
  // "barbaz"(60) give max 95 and min 60: the space is skipped by the chunk, and the break before
  // "barbaz" closes the chunk at 30.
  Intrinsic Intrinsics() const {
    Intrinsic out;
    float line = 0, chunk = 0;
    const Atom* prev = nullptr;
    auto endLine = [&] {
      out.max = std::max(out.max, line);
      out.min = std::max(out.min, chunk);
      line = chunk = 0;
      prev = nullptr;
    };
    for (const Atom& a : atoms_) {
      if (a.kind == Atom::Kind::Break) {
        endLine();
        continue;
      }
      // Box edges and out-of-flow atoms stick to their neighbours. They do not update prev, so the
      // break test looks past them.
      if (a.kind == Atom::Kind::Open || a.kind == Atom::Kind::Close || a.kind == Atom::Kind::OutOfFlow) {
        line += a.width;
        chunk += a.width;
        continue;
      }
      if (CanBreakBetween(prev, a)) {
        out.min = std::max(out.min, chunk);
        chunk = 0;
      }
      line += a.width;
      if (a.kind == Atom::Kind::Space) {
        // Preserved spaces cannot be dropped at a break, so they belong to the unbreakable chunk.
        if (!a.collapsible) chunk += a.width;
      } else {
        chunk += a.kind == Atom::Kind::Atomic ? a.minWidth : a.width;
      }
      prev = &a;
    }
    endLine();
    return out;
  }

  // Breaks the atoms into lines and places everything; returns the height.
  float Place(LayoutBox* box, float contentX, float contentY) {
    const ComputedStyle& cs = *box->style;
    // Each line holds the atoms in order, including box edges, and a forced Break stays at the end
    // of its own line.
    std::vector<std::vector<Atom>> lines = BreakLines(cs.textIndent);
    float y = contentY;
    // Carries inline boxes that are still open from one line to the next, so each line gives them
    // a fragment.
    std::vector<LayoutBox*> open;  // inline boxes open at the start of a line
    bool firstLine = true;
    for (std::vector<Atom>& line : lines) {
      TrimSpaces(line);
      // A line with nothing visible adds no height. It still has to keep `open` current and report
      // the static position of its out-of-flow boxes at the current y.
      if (!HasContent(line, open)) {
        // Nothing shows on this line; it still opens and closes boxes.
        for (const Atom& a : line) {
          const Item& it = items_[a.item];
          if (a.kind == Atom::Kind::Open) open.push_back(it.box);
          if (a.kind == Atom::Kind::Close) {
            auto pos = std::find(open.begin(), open.end(), it.box);
            if (pos != open.end()) open.erase(pos);
          }
          if (a.kind == Atom::Kind::OutOfFlow) ctx_.absolutes.push_back({it.box, contentX, y});
        }
        continue;
      }
      // Only the first line that has content is indented. A line skipped above does not use up the
      // indent.
      y += PlaceLine(box, line, open, contentX, y, firstLine ? cs.textIndent : 0);
      firstLine = false;
    }
    return y - contentY;
  }

 private:
  void Push(Item::Type type, LayoutBox* box) {
    Item it;
    it.type = type;
    it.box = box;
    it.style = box->style.get();
    items_.push_back(std::move(it));
  }

  // lastSpace_ is a member, so whitespace collapses across text-box and inline-box boundaries. It
  // starts true, so whitespace at the start of the block is dropped. Text with no node takes
  // markerText instead of the node's UTF-8 data.
  void AddText(LayoutBox* textBox) {
    const ComputedStyle* style = textBox->style.get();
    std::wstring source = textBox->node ? Utf8ToWide(textBox->node->data()) : textBox->markerText;
    WhiteSpace ws = style->whiteSpace;
    std::wstring out;
    auto flush = [&] {
      if (out.empty()) return;
      Item it;
      it.type = Item::Type::Text;
      it.box = textBox;
      it.style = style;
      it.node = textBox->node;
      it.text = std::move(out);
      items_.push_back(std::move(it));
      out.clear();
    };
    for (wchar_t c : source) {
      bool space = c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
      // In collapsing modes every whitespace run becomes a single space. Under PreLine a newline
      // still falls through to the forced-break path below.
      if (CollapsesSpaces(ws) && !(ws == WhiteSpace::PreLine && c == L'\n')) {
        if (space) {
          if (!lastSpace_) out.push_back(L' ');
          lastSpace_ = true;
          continue;
        }
        out.push_back(c);
        lastSpace_ = false;
        continue;
      }
      if (c == L'\n') {
        flush();
        Item br;
        br.type = Item::Type::Break;
        br.box = textBox;
        br.style = style;
        items_.push_back(std::move(br));
        // Under PreLine, spaces right after a newline collapse away; in other preserving modes
        // they are kept.
        lastSpace_ = ws == WhiteSpace::PreLine;
        continue;
      }
      // A tab becomes four spaces and a carriage return is dropped. Neither needs a glyph.
      if (c == L'\t') out.append(L"    ");
      else if (c != L'\r') out.push_back(c);
      lastSpace_ = false;
    }
    flush();
  }

  // Splits the text into atoms. Each run of spaces becomes one Space atom, each CJK character
  // becomes one Word, and each other stretch up to a space or a CJK character becomes one Word.
  // For example, "ab  cd" gives Word [0,2), Space [2,4) and Word [4,6). Every atom is measured in
  // the item's font.
  void TextAtoms(int index) {
    Item& it = items_[index];
    it.font = ctx_.measurer.FontFor(*it.style);
    const std::wstring& t = it.text;
    bool wrap = Wraps(it.style->whiteSpace);
    bool collapsible = CollapsesSpaces(it.style->whiteSpace);
    size_t i = 0;
    while (i < t.size()) {
      Atom a;
      a.item = index;
      a.start = i;
      a.wrap = wrap;
      if (t[i] == L' ') {
        a.kind = Atom::Kind::Space;
        a.collapsible = collapsible;
        while (i < t.size() && t[i] == L' ') ++i;
      } else if (IsCjk(t[i])) {
        a.kind = Atom::Kind::Word;
        a.cjk = true;
        a.openPunct = IsOpeningPunct(t[i]);
        a.closePunct = IsClosingPunct(t[i]);
        ++i;
      } else {
        a.kind = Atom::Kind::Word;
        while (i < t.size() && t[i] != L' ' && !IsCjk(t[i])) ++i;
        a.closePunct = false;
      }
      a.end = i;
      a.width = ctx_.measurer.Width(it.font, std::wstring_view(t).substr(a.start, a.end - a.start));
      atoms_.push_back(a);
    }
  }

  // Tells whether a line may break just before b. There is never a break before a space, so spaces
  // hang at a line's end. There is always a break after a space or around an atomic inline.
  // Otherwise a break is allowed only next to CJK, and never before closing or after opening
  // punctuation. Either side having white-space without wrapping forbids the break.
  static bool CanBreakBetween(const Atom* a, const Atom& b) {
    if (!a || !b.wrap || !a->wrap) return false;
    if (b.kind == Atom::Kind::Space) return false;
    if (a->kind == Atom::Kind::Space) return true;
    if (a->kind == Atom::Kind::Atomic || b.kind == Atom::Kind::Atomic) return true;
    if (b.closePunct || a->openPunct) return false;
    return a->cjk || b.cjk;
  }

  std::vector<std::vector<Atom>> BreakLines(float textIndent) {
    std::vector<std::vector<Atom>> lines;
    std::vector<Atom> cur;
    float width = 0;
    // text-indent narrows only the first line. Each later line resets `avail` to the full width.
    float avail = avail_ - textIndent;
    int breakIndex = -1;
    bool havePrev = false;
    Atom prev;
    for (const Atom& atom : atoms_) {
      if (atom.kind == Atom::Kind::Break) {
        cur.push_back(atom);
        lines.push_back(std::move(cur));
        cur.clear();
        width = 0;
        breakIndex = -1;
        havePrev = false;
        avail = avail_;
        continue;
      }
      // These atoms never set a break point and never trigger one; they only add their width.
      if (atom.kind == Atom::Kind::Open || atom.kind == Atom::Kind::Close || atom.kind == Atom::Kind::OutOfFlow) {
        cur.push_back(atom);
        width += atom.width;
        continue;
      }
      if (CanBreakBetween(havePrev ? &prev : nullptr, atom)) {
        int idx = static_cast<int>(cur.size());
        while (idx > 0 && cur[idx - 1].kind == Atom::Kind::Open) --idx;
        breakIndex = idx;
      }
      // Only a non-space atom can trigger the break, and only if a break point exists past the
      // start of the line. Without one the atom overflows the line. The 0.01 tolerance absorbs
      // rounding. For example, with avail 100 and "foo"(30), space(5), "barbaz"(70): breakIndex is
      // 2 and 35 + 70 > 100.01, so [foo, space] becomes a line and "barbaz" starts the next one.
      if (atom.kind != Atom::Kind::Space && width + atom.width > avail + 0.01f && breakIndex > 0) {
        std::vector<Atom> rest(cur.begin() + breakIndex, cur.end());
        cur.resize(breakIndex);
        lines.push_back(std::move(cur));
        cur = std::move(rest);
        width = 0;
        // The atoms after the break point move to the new line, and their width is counted there.
        for (const Atom& r : cur) width += r.width;
        avail = avail_;
        breakIndex = -1;
      }
      cur.push_back(atom);
      width += atom.width;
      prev = atom;
      havePrev = true;
    }
    if (!cur.empty()) lines.push_back(std::move(cur));
    return lines;
  }

  // Hides collapsible spaces at the line's end (skipping Close, OutOfFlow and Break atoms) and at
  // its start (skipping Open and OutOfFlow atoms). Zeroing their width keeps them out of alignment
  // and out of later x positions.
  static void TrimSpaces(std::vector<Atom>& line) {
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
      if (it->kind == Atom::Kind::Close || it->kind == Atom::Kind::OutOfFlow || it->kind == Atom::Kind::Break) continue;
      if (it->kind == Atom::Kind::Space && it->collapsible) {
        it->hidden = true;
        it->width = 0;
        continue;
      }
      break;
    }
    for (Atom& a : line) {
      if (a.kind == Atom::Kind::Open || a.kind == Atom::Kind::OutOfFlow) continue;
      if (a.kind == Atom::Kind::Space && a.collapsible) {
        a.hidden = true;
        a.width = 0;
        continue;
      }
      break;
    }
  }

  bool HasContent(const std::vector<Atom>& line, const std::vector<LayoutBox*>& open) const {
    for (const Atom& a : line) {
      switch (a.kind) {
        case Atom::Kind::Word:
        case Atom::Kind::Atomic:
        // A forced break counts as content, so an empty line made by <br> still gets a strut's
        // height.
        case Atom::Kind::Break: return true;
        case Atom::Kind::Space:
          if (!a.hidden) return true;
          break;
        case Atom::Kind::Open:
        case Atom::Kind::Close:
          if (a.width > 0) return true;
          break;
        case Atom::Kind::OutOfFlow: break;
      }
    }
    return false;
  }

  // The farthest extents above and below the baseline among everything on the line. Their sum is
  // the line height.
  struct Strut {
    float above = 0, below = 0;
    void Add(float a, float b) {
      above = std::max(above, a);
      below = std::max(below, b);
    }
  };

  void AddStrut(Strut& strut, const ComputedStyle& s, int font) {
    FontMetrics m = ctx_.measurer.Metrics(font);
    // Half-leading is added on both sides. For example, line-height 20, ascent 12 and descent 4
    // give half 2, so the strut is 14 above and 6 below.
    float half = (s.LineHeight() - (m.ascent + m.descent)) / 2;
    strut.Add(m.ascent + half, m.descent + half);
  }

  float PlaceLine(LayoutBox* box, std::vector<Atom>& line, std::vector<LayoutBox*>& open, float contentX,
                  float lineTop, float indent) {
    const ComputedStyle& cs = *box->style;
    float lineWidth = 0;
    for (const Atom& a : line) lineWidth += a.width;
    // Spare width is only used when positive, so a line that overflows always starts at the left,
    // whatever the alignment.
    float free = avail_ - indent - lineWidth;
    float offset = 0;
    if (free > 0) {
      if (cs.textAlign == TextAlign::Center) offset = free / 2;
      else if (cs.textAlign == TextAlign::Right) offset = free;
    }
    float startX = contentX + indent + offset;
    float x = startX;

    struct Fragment {
      LayoutBox* box;
      float left, right;
    };
    std::vector<Fragment> fragments;
    std::vector<size_t> openFragments;
    for (LayoutBox* b : open) {
      // A box carried over from an earlier line has no Open atom here, so its fragment starts at
      // the line's start with no left margin.
      fragments.push_back({b, x, x});
      openFragments.push_back(fragments.size() - 1);
    }
    struct RunDraft {
      int item;
      size_t start, end;
      float x, width;
    };
    std::vector<RunDraft> runs;
    struct AtomicDraft {
      LayoutBox* box;
      float x;
    };
    std::vector<AtomicDraft> atomics;
    std::vector<LayoutBox*> outOfFlow;

    for (const Atom& a : line) {
      const Item& it = items_[a.item];
      switch (a.kind) {
        case Atom::Kind::Word:
        case Atom::Kind::Space:
          if (a.hidden) break;
          // Adjacent atoms from the same item merge into one run, so a line holds one TextRun per
          // contiguous text piece.
          if (!runs.empty() && runs.back().item == a.item && runs.back().end == a.start) {
            runs.back().end = a.end;
            runs.back().width += a.width;
          } else {
            runs.push_back({a.item, a.start, a.end, x, a.width});
          }
          break;
        case Atom::Kind::Open:
          // The fragment's left edge is the border edge, past the margin that the Open atom's
          // width includes.
          fragments.push_back({it.box, x + it.box->margin[kLeft], x + it.box->margin[kLeft]});
          openFragments.push_back(fragments.size() - 1);
          open.push_back(it.box);
          break;
        case Atom::Kind::Close:
          for (size_t k = openFragments.size(); k-- > 0;) {
            if (fragments[openFragments[k]].box == it.box) {
              // x is still before the Close atom's width, so the right edge takes in the border
              // and padding but not the right margin.
              fragments[openFragments[k]].right = x + it.box->border[kRight] + it.box->padding[kRight];
              openFragments.erase(openFragments.begin() + k);
              break;
            }
          }
          {
            auto pos = std::find(open.begin(), open.end(), it.box);
            if (pos != open.end()) open.erase(pos);
          }
          break;
        case Atom::Kind::Atomic: atomics.push_back({it.box, x}); break;
        case Atom::Kind::OutOfFlow: outOfFlow.push_back(it.box); break;
        case Atom::Kind::Break: break;
      }
      x += a.width;
    }
    // Boxes that stay open past the line's end stop at the last x, and they continue on the next
    // line.
    for (size_t k : openFragments) fragments[k].right = x;

    // Vertical: the strut of the block, then every run, box and atomic.
    Strut strut;
    AddStrut(strut, cs, ctx_.measurer.FontFor(cs));
    for (const RunDraft& r : runs) AddStrut(strut, *items_[r.item].style, items_[r.item].font);
    // Inline boxes add only their font's strut. Their vertical padding and border do not make the
    // line taller.
    for (const Fragment& f : fragments) AddStrut(strut, *f.box->style, ctx_.measurer.FontFor(*f.box->style));
    FontMetrics blockMetrics = ctx_.measurer.Metrics(ctx_.measurer.FontFor(cs));
    for (const AtomicDraft& d : atomics) {
      float h = d.box->frame.h + d.box->margin[kTop] + d.box->margin[kBottom];
      if (d.box->style->verticalAlign == VerticalAlign::Middle) {
        // The x-height is taken to be half the block font's ascent. For example, with h 20 and
        // ascent 12, xHeight is 6, so the box reaches 13 above the baseline and 7 below it.
        float xHeight = blockMetrics.ascent * 0.5f;
        strut.Add(h / 2 + xHeight / 2, h / 2 - xHeight / 2);
      } else {
        // By default the bottom margin edge of an atomic inline sits on the baseline.
        strut.Add(h, 0);
      }
    }
    float height = strut.above + strut.below;
    float baseline = lineTop + strut.above;
    box->lines.push_back({lineTop, height, baseline});

    for (const RunDraft& r : runs) {
      const Item& it = items_[r.item];
      TextRun run;
      run.x = r.x;
      run.width = r.width;
      run.baseline = baseline;
      run.top = lineTop;
      run.bottom = lineTop + height;
      run.font = it.font;
      run.text = it.text.substr(r.start, r.end - r.start);
      run.style = it.style;
      run.node = it.node;
      box->runs.push_back(std::move(run));
    }
    for (const Fragment& f : fragments) {
      const ComputedStyle& s = *f.box->style;
      FontMetrics m = ctx_.measurer.Metrics(ctx_.measurer.FontFor(s));
      RectF r;
      r.x = f.left;
      r.w = std::max(0.0f, f.right - f.left);
      // The fragment spans the box font's ascent and descent plus its vertical padding and border,
      // measured from the shared baseline, so it may reach past the line.
      r.y = baseline - m.ascent - f.box->padding[kTop] - f.box->border[kTop];
      r.h = m.ascent + m.descent + f.box->padding[kTop] + f.box->border[kTop] + f.box->padding[kBottom] +
            f.box->border[kBottom];
      f.box->fragments.push_back(r);
    }
    for (const AtomicDraft& d : atomics) {
      float h = d.box->frame.h + d.box->margin[kTop] + d.box->margin[kBottom];
      float marginTop;
      if (d.box->style->verticalAlign == VerticalAlign::Middle) {
        float xHeight = blockMetrics.ascent * 0.5f;
        marginTop = baseline - (h / 2 + xHeight / 2);
      } else {
        marginTop = baseline - h;
      }
      // Moves the box from where LayOutBlock put it, so that its margin box starts at the x
      // recorded for it on the line and its top margin edge is at marginTop.
      ShiftSubtree(d.box, d.x + d.box->margin[kLeft] - d.box->frame.x,
                   marginTop + d.box->margin[kTop] - d.box->frame.y);
    }
    // The static position of an out-of-flow box is the start of its line, after indent and
    // alignment, at the line's top.
    for (LayoutBox* b : outOfFlow) ctx_.absolutes.push_back({b, startX, lineTop});
    return height;
  }

  Context& ctx_;
  float avail_;
  bool intrinsic_;
  // True at the start, so that leading whitespace of the inline content collapses away.
  bool lastSpace_ = true;
  std::vector<Item> items_;
  std::vector<Atom> atoms_;
};

// Inline boxes need their horizontal margins, borders and paddings before
// the line breaking measures them.
void ResolveInlineBoxes(LayoutBox* b, float cbWidth, int depth) {
  // Also clears the fragments from any earlier layout, so that PlaceLine's push_back does not add
  // to stale rectangles.
  for (const auto& c : b->children) {
    if (c->kind == BoxKind::Inline) {
      ResolveBoxWidths(c.get(), cbWidth);
      c->fragments.clear();
      if (depth < kMaxTreeDepth + 8) ResolveInlineBoxes(c.get(), cbWidth, depth + 1);
    }
  }
}

}  // namespace

// Clears earlier lines and runs, then runs the steps in the order they need: box widths, items,
// atoms, and then line breaking and placement.
float LayOutInlineContent(Context& ctx, LayoutBox* box, float contentX, float contentY, float width) {
  box->lines.clear();
  box->runs.clear();
  ResolveInlineBoxes(box, width, 0);
  InlineBuilder builder(ctx, width, false);
  builder.Collect(box, 0);
  builder.MakeAtoms();
  return builder.Place(box, contentX, contentY);
}

Intrinsic InlineIntrinsic(Context& ctx, const LayoutBox* box) {
  // Resolving widths writes into the child inline boxes, which is why the const is cast away. With
  // zero width and intrinsic mode, Intrinsics runs in place of Place.
  auto* mutableBox = const_cast<LayoutBox*>(box);
  ResolveInlineBoxes(mutableBox, 0, 0);
  InlineBuilder builder(ctx, 0, true);
  builder.Collect(mutableBox, 0);
  builder.MakeAtoms();
  return builder.Intrinsics();
}

}  // namespace wke::layout
