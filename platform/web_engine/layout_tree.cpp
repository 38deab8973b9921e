// Building the box tree from the styled document.
#include <string>

#include "platform/web_engine/layout_internal.h"
#include "platform/web_engine/utf8.h"

namespace wke::layout {
namespace {

// Replaced elements draw their own content, so Element gives them no child boxes and turns an
// inline one into an inline-block.
bool IsReplaced(const Node* e) {
  return e->Is("img") || e->Is("iframe") || e->Is("canvas") || e->Is("video") || e->Is("object") ||
         e->Is("embed") || e->Is("svg") || e->Is("audio");
}

// Only Block counts, so inline-block, inline, text and line-break boxes are all inline-level for
// ArrangeChildren and for the block-in-inline check in Element.
bool IsBlockLevel(const LayoutBox* b) { return b->kind == BoxKind::Block; }

// True only for a text box backed by a node whose data is all ASCII space. Node-less text boxes
// never count, so ArrangeChildren keeps them.
bool IsWhitespaceText(const LayoutBox* b) {
  if (b->kind != BoxKind::Text || !b->node) return false;
  for (char c : b->node->data()) {
    if (!IsAsciiSpace(c)) return false;
  }
  return true;
}

// Subtractive Roman numerals, built greedily from the largest value: 14 takes x, then iv, giving
// xiv. Zero, negatives and values from 4000 up fall back to decimal. Upper case shifts each
// letter, which works because the table holds only lower-case letters.
std::wstring Roman(int n, bool upper) {
  static const struct {
    int value;
    const wchar_t* digits;
  } kRoman[] = {{1000, L"m"}, {900, L"cm"}, {500, L"d"}, {400, L"cd"}, {100, L"c"}, {90, L"xc"}, {50, L"l"},
                {40, L"xl"},  {10, L"x"},   {9, L"ix"},  {5, L"v"},   {4, L"iv"},  {1, L"i"}};
  std::wstring out;
  if (n <= 0 || n >= 4000) return std::to_wstring(n);
  for (const auto& r : kRoman) {
    while (n >= r.value) {
      out += r.digits;
      n -= r.value;
    }
  }
  if (upper) {
    for (wchar_t& c : out) c = wchar_t(c - L'a' + L'A');
  }
  return out;
}

// Bijective base 26: n is decremented before each digit, so 1 gives a, 26 gives z, 27 gives aa and
// 28 gives ab. Zero and negatives fall back to decimal.
std::wstring Alpha(int n, bool upper) {
  std::wstring out;
  if (n <= 0) return std::to_wstring(n);
  while (n > 0) {
    --n;
    out.insert(out.begin(), wchar_t((upper ? L'A' : L'a') + n % 26));
    n /= 26;
  }
  return out;
}

// Bullet styles return one glyph with no dot, and numbered styles return the ordinal plus a dot.
// The ordinal starts at an ol's start attribute or at 1, and adds one for each earlier li sibling.
// atoi turns a non-numeric start into 0. With start=5, the third item is 7, shown as 7. or vii.
// and so on.
std::wstring MarkerText(const Node* li, ListStyleType type) {
  switch (type) {
    case ListStyleType::None: return {};
    case ListStyleType::Disc: return L"\x2022";
    case ListStyleType::Circle: return L"\x25E6";
    case ListStyleType::Square: return L"\x25AA";
    default: break;
  }
  int ordinal = 1;
  if (const Node* list = li->ParentElement()) {
    if (list->Is("ol")) {
      std::string start = list->GetAttribute("start");
      if (!start.empty()) ordinal = std::atoi(start.c_str());
    }
  }
  for (const Node* p = li->PreviousElementSibling(); p; p = p->PreviousElementSibling()) {
    if (p->Is("li")) ++ordinal;
  }
  std::wstring number;
  switch (type) {
    case ListStyleType::LowerAlpha: number = Alpha(ordinal, false); break;
    case ListStyleType::UpperAlpha: number = Alpha(ordinal, true); break;
    case ListStyleType::LowerRoman: number = Roman(ordinal, false); break;
    case ListStyleType::UpperRoman: number = Roman(ordinal, true); break;
    default: number = std::to_wstring(ordinal); break;
  }
  return number + L".";
}

// The text a form control shows.
std::string ControlText(const Node* e) {
  // Checkbox, radio, image and file inputs show no text. A password shows one asterisk per UTF-16
  // unit of its value, so the length shows but the characters do not.
  if (e->Is("input")) {
    std::string type = AsciiLowerCopy(e->GetAttribute("type"));
    if (type == "checkbox" || type == "radio" || type == "image" || type == "file") return {};
    std::string value = e->GetAttribute("value");
    if (value.empty() && (type == "submit")) return "Submit";
    if (value.empty() && type == "reset") return "Reset";
    if (type == "password") return std::string(Utf16Length(value), '*');
    return value;
  }
  if (e->Is("select")) {
    const Node* first = nullptr;
    // NextInPreOrder, bounded by the select, also reaches options inside optgroups. The first
    // option carrying selected wins, else the first option, else nothing.
    for (const Node* n = e->firstChild(); n; n = NextInPreOrder(n, e)) {
      if (!n->Is("option")) continue;
      if (!first) first = n;
      if (n->HasAttribute("selected")) return n->TextContent();
    }
    return first ? first->TextContent() : std::string();
  }
  return {};
}

// Builds one box per displayed element, recursing through Element. A block or inline-block has its
// children regrouped by ArrangeChildren before the list marker is handled, so an inside marker
// sees the final grouping.
class Builder {
 public:
  std::unique_ptr<LayoutBox> Element(Node* e, LayoutBox* parent, int depth) {
    // No computed style, or display:none, yields no box, so the element and its whole subtree are
    // skipped.
    if (!e->style || e->style->display == Display::None) return nullptr;
    auto box = std::make_unique<LayoutBox>();
    box->node = e;
    box->style = e->style;
    box->parent = parent;
    const ComputedStyle& s = *e->style;
    // A br becomes a line-break box with no children.
    if (e->Is("br")) {
      box->kind = BoxKind::LineBreak;
      return box;
    }
    switch (s.display) {
      case Display::Inline: box->kind = BoxKind::Inline; break;
      case Display::InlineBlock: box->kind = BoxKind::InlineBlock; break;
      case Display::TableCell:
        // A table cell is a block only directly under a table-row box; anywhere else it is laid
        // out as an inline-block.
        box->kind = parent && parent->style && parent->style->display == Display::TableRow ? BoxKind::Block
                                                                                          : BoxKind::InlineBlock;
        break;
      default: box->kind = BoxKind::Block; break;
    }
    bool replaced = IsReplaced(e);
    if (replaced && box->kind == BoxKind::Inline) box->kind = BoxKind::InlineBlock;
    if ((e->Is("input") || e->Is("select")) && box->kind == BoxKind::Inline) box->kind = BoxKind::InlineBlock;
    // Absolute and fixed boxes stay among their parent's children but are flagged out of flow.
    if (s.position == Position::Absolute || s.position == Position::Fixed) box->outOfFlow = true;

    // Form controls get their shown text as one synthetic child instead of their DOM children; a
    // textarea shows its whole text content.
    if (e->Is("input") || e->Is("select")) {
      std::string text = ControlText(e);
      if (!text.empty()) AddSyntheticText(box.get(), text);
    } else if (e->Is("textarea")) {
      std::string text = e->TextContent();
      if (!text.empty()) AddSyntheticText(box.get(), text);
    } else if (!replaced && depth < kMaxTreeDepth + 8) {
      for (Node* c = e->firstChild(); c; c = c->nextSibling()) {
        if (c->IsElement()) {
          if (auto child = Element(c, box.get(), depth + 1)) box->children.push_back(std::move(child));
        } else if (c->IsText() && !c->data().empty()) {
          auto text = std::make_unique<LayoutBox>();
          text->kind = BoxKind::Text;
          text->node = c;
          text->style = e->style;
          text->parent = box.get();
          box->children.push_back(std::move(text));
        }
      }
    }
    // An inline holding blocks (a link around a div) is taken as a block.
    if (box->kind == BoxKind::Inline) {
      for (const auto& c : box->children) {
        if (IsBlockLevel(c.get())) {
          box->kind = BoxKind::Block;
          break;
        }
      }
    }
    // Inline boxes are never regrouped; only block containers get the all-block-or-all-inline
    // rule.
    if (box->kind == BoxKind::Block || box->kind == BoxKind::InlineBlock) ArrangeChildren(box.get());
    // A list item's marker stays on the box as markerText unless it is inside. An inside marker's
    // text moves into a text box placed first in the item's inline content.
    if (s.display == Display::ListItem) {
      box->markerText = MarkerText(e, s.listStyleType);
      if (s.listStyleInside && !box->markerText.empty()) {
        // An inside marker is the first piece of the item's text.
        std::wstring text = box->markerText + L" ";
        box->markerText.clear();
        auto marker = std::make_unique<LayoutBox>();
        marker->kind = BoxKind::Text;
        marker->style = e->style;
        marker->parent = box.get();
        marker->node = nullptr;
        marker->markerText = text;
        // The marker joins the item's own inline content, or its first child's when the item holds
        // blocks and that child is inline content (such as an anonymous block). A childless item
        // is made inline content to hold it. Otherwise the marker box is discarded, and since
        // markerText was cleared, no marker shows.
        LayoutBox* target = box.get();
        if (!target->inlineContent && !target->children.empty() && target->children[0]->inlineContent)
          target = target->children[0].get();
        if (target->inlineContent || target->children.empty()) {
          target->inlineContent = true;
          marker->parent = target;
          target->children.insert(target->children.begin(), std::move(marker));
        }
      }
    }
    return box;
  }

 private:
  // Makes a text box with a null node, holding the text converted from UTF-8 to wide characters in
  // markerText.
  void AddSyntheticText(LayoutBox* box, const std::string& text) {
    auto t = std::make_unique<LayoutBox>();
    t->kind = BoxKind::Text;
    t->style = box->style;
    t->parent = box;
    t->markerText = Utf8ToWide(text);  // text without a node
    box->children.push_back(std::move(t));
  }

  // A block's children are either all blocks or all inline-level; runs of
  // inline-level children between blocks go into anonymous blocks.
  void ArrangeChildren(LayoutBox* box) {
    // With no block child, the box keeps its children and is inline content only if it has any; an
    // empty box is neither.
    bool anyBlock = false, anyInline = false;
    for (const auto& c : box->children) {
      if (IsBlockLevel(c.get())) anyBlock = true;
      else anyInline = true;
    }
    if (!anyBlock) {
      box->inlineContent = anyInline;
      return;
    }
    std::vector<std::unique_ptr<LayoutBox>> arranged;
    std::unique_ptr<LayoutBox> anonymous;
    // Closes the current run. A run holding only whitespace text is discarded, so the spaces and
    // newlines between blocks in the markup make no empty lines.
    auto flush = [&] {
      if (!anonymous) return;
      bool onlySpace = true;
      for (const auto& c : anonymous->children) {
        if (!IsWhitespaceText(c.get())) onlySpace = false;
      }
      if (!onlySpace) arranged.push_back(std::move(anonymous));
      anonymous.reset();
    };
    // With children [text " ", div, span, text "\n"], the first run is dropped, the div stays, and
    // the span with its newline go into one anonymous block.
    for (auto& c : box->children) {
      if (IsBlockLevel(c.get())) {
        flush();
        arranged.push_back(std::move(c));
        continue;
      }
      if (!anonymous) {
        anonymous = std::make_unique<LayoutBox>();
        anonymous->kind = BoxKind::Block;
        // The anonymous block inherits the container's text properties but none of its box
        // properties.
        anonymous->style = AnonymousBlockStyle(*box->style);
        anonymous->parent = box;
        anonymous->inlineContent = true;
      }
      // Children are moved out of box->children here, leaving empty pointers there until the final
      // assignment replaces the vector.
      c->parent = anonymous.get();
      anonymous->children.push_back(std::move(c));
    }
    flush();
    box->children = std::move(arranged);
  }

};

}  // namespace

// Copies the parent's style, then sets display to block and resets the box properties listed
// below; the background takes a default-constructed style's colour. Anything not reset, such as
// color and fontSize, is kept from the parent.
std::shared_ptr<const ComputedStyle> AnonymousBlockStyle(const ComputedStyle& parent) {
  auto s = std::make_shared<ComputedStyle>(parent);
  ComputedStyle fresh;
  s->display = Display::Block;
  s->position = Position::Static;
  s->floating = Float::None;
  for (int i = 0; i < 4; ++i) {
    s->offset[i] = Len::Auto();
    s->margin[i] = Len::Px(0);
    s->padding[i] = Len::Px(0);
    s->borderStyle[i] = BorderStyle::None;
  }
  s->width = s->height = Len::Auto();
  s->minWidth = s->minHeight = Len::Px(0);
  s->maxWidth = s->maxHeight = Len::Auto();
  s->backgroundColor = fresh.backgroundColor;
  s->overflowX = s->overflowY = Overflow::Visible;
  s->boxSizing = BoxSizing::ContentBox;
  s->textIndent = 0;
  return s;
}

// Only in-flow block boxes float; out-of-flow and inline-level boxes with a float value do not.
bool IsFloating(const LayoutBox* box) {
  return box->kind == BoxKind::Block && box->style && box->style->floating != Float::None && !box->outOfFlow;
}

bool IsOutOfFlow(const LayoutBox* box) { return box->outOfFlow; }

// Only a cell that Element made a block, one directly inside a table row, counts.
bool IsTableCell(const LayoutBox* box) {
  return box->style && box->style->display == Display::TableCell && box->kind == BoxKind::Block;
}

// A null root gives no tree. The walk starts at depth 1, which counts toward Element's depth
// limit.
std::unique_ptr<LayoutBox> BuildBoxTree(Node* root) {
  if (!root) return nullptr;
  Builder builder;
  return builder.Element(root, nullptr, 1);
}

}  // namespace wke::layout
