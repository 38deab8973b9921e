// Mouse, wheel, keys and focus: hit testing, hover (restyling what :hover
// rules change), DOM events, link activation, scrolling and editing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/web_engine/engine_state.h"
#include "platform/web_engine/layout_internal.h"
#include "platform/web_engine/url.h"
#include "platform/web_engine/utf8.h"
#include "platform/web_engine/view.h"

namespace wke {
namespace {

// A wheel notch is a delta of 120, so one notch scrolls 100 pixels (see Wheel).
constexpr float kWheelStep = 100;  // pixels per notch
constexpr float kLineStep = 40;

// Style fields that only change colours: a hover that changes nothing else
// keeps the layout.
bool SameGeometry(const ComputedStyle& a, const ComputedStyle& b) {
  ComputedStyle x = a;
  x.color = b.color;
  x.backgroundColor = b.backgroundColor;
  for (int i = 0; i < 4; ++i) {
    x.borderColor[i] = b.borderColor[i];
    x.borderColorIsCurrent[i] = b.borderColorIsCurrent[i];
  }
  x.underline = b.underline;
  x.lineThrough = b.lineThrough;
  x.overline = b.overline;
  x.cursor = b.cursor;
  x.visible = b.visible;
  return x.display == b.display && x.position == b.position && x.floating == b.floating &&
         x.width == b.width && x.height == b.height && x.fontSize == b.fontSize && x.fontWeight == b.fontWeight &&
         x.italic == b.italic && x.fontFamily == b.fontFamily && x.lineHeightFactor == b.lineHeightFactor &&
         x.lineHeightPx == b.lineHeightPx && x.textAlign == b.textAlign && x.whiteSpace == b.whiteSpace &&
         x.listStyleType == b.listStyleType && x.listStyleInside == b.listStyleInside &&
         x.overflowX == b.overflowX && x.overflowY == b.overflowY && x.boxSizing == b.boxSizing &&
         x.textIndent == b.textIndent && x.verticalAlign == b.verticalAlign && x.minWidth == b.minWidth &&
         x.maxWidth == b.maxWidth && x.minHeight == b.minHeight && x.maxHeight == b.maxHeight &&
         std::equal(std::begin(x.margin), std::end(x.margin), std::begin(b.margin)) &&
         std::equal(std::begin(x.padding), std::end(x.padding), std::begin(b.padding)) &&
         std::equal(std::begin(x.offset), std::end(x.offset), std::begin(b.offset)) &&
         std::equal(std::begin(x.borderWidth), std::end(x.borderWidth), std::begin(b.borderWidth)) &&
         std::equal(std::begin(x.borderStyle), std::end(x.borderStyle), std::begin(b.borderStyle));
}

// After a restyle that moved nothing, the boxes take the new styles.
void RefreshStyles(LayoutBox* box, int depth) {
  if (box->node && box->node->IsElement() && box->node->style) {
    if (box->kind == BoxKind::Text) box->style = box->parent ? box->parent->style : box->node->style;
    else box->style = box->node->style;
  } else if (box->kind == BoxKind::Text && box->parent) {
    box->style = box->parent->style;
  } else if (!box->node && box->parent && box->kind == BoxKind::Block) {
    box->style = layout::AnonymousBlockStyle(*box->parent->style);
  }
  if (box->kind == BoxKind::Text && box->node) {
    if (Node* e = box->node->ParentElement()) {
      if (e->style) box->style = e->style;
    }
  }
  for (TextRun& run : box->runs) {
    Node* e = run.node ? run.node->ParentElement() : box->node;
    if (e && e->style) run.style = e->style.get();
    else run.style = box->style.get();
  }
  // Depth guard: below the document depth limit plus a margin, the walk stops instead of recursing
  // further.
  if (depth > kMaxTreeDepth + 16) return;
  for (const auto& c : box->children) RefreshStyles(c.get(), depth + 1);
}

// Finds the nearest a or area element, self or ancestor, that has an href, even an empty one.
// ActivateElement drops empty hrefs after trimming.
Node* LinkOf(Node* n) {
  for (Node* e = n; e; e = e->ParentElement()) {
    if ((e->Is("a") || e->Is("area")) && e->HasAttribute("href")) return e;
  }
  return nullptr;
}

}  // namespace

Node* View::ElementAt(int x, int y) {
  EnsureLayout();
  return HitTest(layout_, x + scrollX_, y + scrollY_);
}

// Builds the element chain from target outward and flips hovered on elements that left or joined
// it. It restyles only when :hover rules exist and the layout is current. Then it sends
// mouseout/mouseleave to the old innermost element and mouseover/mouseenter to the new one.
void View::UpdateHover(Node* target) {
  std::vector<uint32_t> chain;
  for (Node* e = target; e && e->IsElement(); e = e->ParentElement()) chain.push_back(e->id());
  if (chain == hoverChain_) return;
  std::vector<Node*> changed;
  for (uint32_t id : hoverChain_) {
    if (std::find(chain.begin(), chain.end(), id) != chain.end()) continue;
    // Ids are looked up again because scripts may have removed a node since the last move; nodes
    // that are gone are skipped.
    if (Node* n = doc_->NodeById(id)) {
      n->hovered = false;
      changed.push_back(n);
    }
  }
  for (uint32_t id : chain) {
    if (std::find(hoverChain_.begin(), hoverChain_.end(), id) != hoverChain_.end()) continue;
    if (Node* n = doc_->NodeById(id)) {
      n->hovered = true;
      changed.push_back(n);
    }
  }
  // Captured before hoverChain_ is replaced. It is null if there was no chain or the old innermost
  // element is gone.
  Node* oldTarget = hoverChain_.empty() ? nullptr : doc_->NodeById(hoverChain_.front());
  hoverChain_ = chain;
  if (!changed.empty() && resolver_.HasHoverRules() && layoutValid_) {
    // Restyle the subtrees of the outermost changed elements only.
    std::vector<Node*> roots;
    // An element below another changed element is covered by that element's subtree restyle.
    // Moving from body into a p inside a div changes div and p, and only div becomes a root.
    for (Node* n : changed) {
      bool inner = false;
      for (Node* m : changed) {
        if (m != n && m->IsAncestorOf(n)) inner = true;
      }
      if (!inner) roots.push_back(n);
    }
    // Keeps each node's old style pointer for the roots and all their descendant elements, so the
    // new styles can be compared after restyling.
    std::vector<std::pair<Node*, std::shared_ptr<ComputedStyle>>> before;
    for (Node* r : roots) {
      before.emplace_back(r, r->style);
      ForEachDescendant(r, [&](Node* d) {
        if (d->IsElement()) before.emplace_back(d, d->style);
        return true;
      });
    }
    for (Node* r : roots) resolver_.StyleSubtree(r);
    // Stays true only if every restyled element kept its geometry; a missing style on either side
    // counts as a change.
    bool geometry = true;
    for (const auto& [node, old] : before) {
      if (!old || !node->style || !SameGeometry(*old, *node->style)) {
        geometry = false;
        break;
      }
    }
    if (geometry && layout_.root) {
      // Geometry is unchanged, so the boxes are kept and only their styles are repointed, avoiding
      // a full LayOut on every hover.
      RefreshStyles(layout_.root.get(), 0);
      // The canvas may take its colour from a hovered body.
      if (layout_.canvasSource && layout_.canvasSource->style) {
        Color c = layout_.canvasSource->style->backgroundColor;
        if (!c.IsTransparent()) layout_.canvasColor = c;
      }
    } else {
      // Otherwise the page is laid out again at the current view size, and the scroll is pulled
      // back into range.
      layout_ = LayOut(*doc_, static_cast<float>(Width()), static_cast<float>(Height()), fonts_);
      ClampScroll();
    }
    MarkDirty();
  }
  if (script_) {
    Node* newTarget = target;
    // mouseout bubbles and carries the new target as related target. The non-bubbling mouseleave
    // goes only if the old element survived the mouseout handlers.
    if (oldTarget && oldTarget != newTarget) {
      EventInit out;
      out.type = "mouseout";
      out.relatedTarget = newTarget;
      script_->Dispatch(oldTarget, out);
      EventInit leave;
      leave.type = "mouseleave";
      leave.bubbles = false;
      if (Node* still = doc_->NodeById(oldTarget->id())) script_->Dispatch(still, leave);
    }
    // The NodeById check skips mouseover when earlier handlers removed the new target.
    if (newTarget && doc_->NodeById(newTarget->id()) == newTarget && oldTarget != newTarget) {
      EventInit over;
      over.type = "mouseover";
      over.relatedTarget = oldTarget;
      script_->Dispatch(newTarget, over);
      EventInit enter;
      enter.type = "mouseenter";
      enter.bubbles = false;
      if (Node* still = doc_->NodeById(newTarget->id())) script_->Dispatch(still, enter);
    }
  }
}

void View::UpdateCursor(Node* target) {
  // Cursor changes are made only on the thread that owns the host window, and not at all without a
  // host window.
  if (!host_ || GetWindowThreadProcessId(host_, nullptr) != GetCurrentThreadId()) return;
  Cursor c = target && target->style ? target->style->cursor : Cursor::Auto;
  LPCSTR id = IDC_ARROW;
  switch (c) {
    case Cursor::Pointer: id = IDC_HAND; break;
    case Cursor::Text: id = IDC_IBEAM; break;
    case Cursor::Move: id = IDC_SIZEALL; break;
    case Cursor::NotAllowed: id = IDC_NO; break;
    case Cursor::Wait: id = IDC_WAIT; break;
    case Cursor::Help: id = IDC_HELP; break;
    case Cursor::Crosshair: id = IDC_CROSS; break;
    // With auto, links get a hand and everything else an arrow; default always keeps the arrow.
    case Cursor::Auto: id = LinkOf(target) ? IDC_HAND : IDC_ARROW; break;
    case Cursor::Default: break;
  }
  SetCursor(LoadCursorA(nullptr, id));
}

// buttons is a DOM bit mask (1 left, 2 right, 4 middle), so left and right held together give 3.
EventInit View::MouseInit(const std::string& type, int x, int y, unsigned flags, int button) {
  EventInit e;
  e.type = type;
  e.clientX = static_cast<float>(x);
  e.clientY = static_cast<float>(y);
  e.pageX = x + scrollX_;
  e.pageY = y + scrollY_;
  e.button = button;
  e.buttons = ((flags & WKE_LBUTTON) ? 1 : 0) | ((flags & WKE_RBUTTON) ? 2 : 0) | ((flags & WKE_MBUTTON) ? 4 : 0);
  e.ctrlKey = (flags & WKE_CONTROL) != 0;
  e.shiftKey = (flags & WKE_SHIFT) != 0;
  return e;
}

bool View::MouseEvent(unsigned message, int x, int y, unsigned flags) {
  Node* target = ElementAt(x, y);
  uint32_t targetId = target ? target->id() : 0;
  // Re-finds the target by id at each use, since any dispatched handler may remove it from the
  // document.
  auto alive = [&]() -> Node* { return targetId ? doc_->NodeById(targetId) : nullptr; };
  switch (message) {
    case WKE_MSG_MOUSEMOVE:
      UpdateHover(target);
      if (script_ && alive() && script_->HasListeners("mousemove"))
        script_->Dispatch(alive(), MouseInit("mousemove", x, y, flags, 0));
      UpdateCursor(alive());
      return true;
    case WKE_MSG_LBUTTONDOWN:
    case WKE_MSG_RBUTTONDOWN:
    case WKE_MSG_MBUTTONDOWN:
    case WKE_MSG_LBUTTONDBLCLK:
    case WKE_MSG_RBUTTONDBLCLK:
    case WKE_MSG_MBUTTONDBLCLK: {
      // The system gives the second press of a quick pair as a double click
      // instead of a press. It is a press all the same: its release is a
      // click of its own, followed by the double click, as browsers do.
      const bool second = message == WKE_MSG_LBUTTONDBLCLK || message == WKE_MSG_RBUTTONDBLCLK ||
                          message == WKE_MSG_MBUTTONDBLCLK;
      // Left is 0, middle 1 and right 2, matching DOM button numbers.
      int button = (message == WKE_MSG_LBUTTONDOWN || message == WKE_MSG_LBUTTONDBLCLK)   ? 0
                   : (message == WKE_MSG_MBUTTONDOWN || message == WKE_MSG_MBUTTONDBLCLK) ? 1
                                                                                           : 2;
      // Only the left button can lead to a click. It records the press target and the double-click
      // flag, and, when editable, the caret element; any select-all is dropped.
      if (button == 0) {
        pressTarget_ = targetId;
        pressed_ = true;
        secondPress_ = second;
        if (editable_ && target) caretElement_ = targetId;
        selectAll_ = false;
      }
      if (script_ && alive()) {
        EventInit down = MouseInit("mousedown", x, y, flags, button);
        // detail is the click count: 2 for the second press of a double click.
        down.detail = second ? 2 : 1;
        script_->Dispatch(alive(), down);
      }
      return true;
    }
    case WKE_MSG_LBUTTONUP:
    case WKE_MSG_RBUTTONUP:
    case WKE_MSG_MBUTTONUP: {
      int button = message == WKE_MSG_LBUTTONUP ? 0 : message == WKE_MSG_MBUTTONUP ? 1 : 2;
      if (script_ && alive()) script_->Dispatch(alive(), MouseInit("mouseup", x, y, flags, button));
      // A release with no recorded left press sends only mouseup.
      if (button == 0 && pressed_) {
        pressed_ = false;
        const bool second = secondPress_;
        secondPress_ = false;
        // The click goes to the nearest element that both the press and
        // the release were on.
        Node* pressedOn = doc_->NodeById(pressTarget_);
        Node* clickTarget = nullptr;
        // Walks outward from the release element to the first element that is the press element or
        // contains it. Pressing on a span and releasing on its sibling inside the same div clicks
        // the div.
        for (Node* e = alive(); e && pressedOn; e = e->ParentElement()) {
          if (e == pressedOn || e->IsAncestorOf(pressedOn)) {
            clickTarget = e;
            break;
          }
        }
        if (clickTarget) {
          uint32_t clickId = clickTarget->id();
          EventInit click = MouseInit("click", x, y, flags, 0);
          click.detail = second ? 2 : 1;
          // A true result means a handler prevented the default, which skips link activation.
          bool prevented = script_ ? script_->Dispatch(clickTarget, click) : false;
          if (!prevented) {
            if (Node* still = doc_->NodeById(clickId)) ActivateElement(still);
          }
          // dblclick follows the second click even when that click's default was prevented.
          if (second && script_) {
            if (Node* still = doc_->NodeById(clickId)) {
              EventInit dblclick = MouseInit("dblclick", x, y, flags, 0);
              dblclick.detail = 2;
              script_->Dispatch(still, dblclick);
            }
          }
        }
      }
      return true;
    }
    default: return false;
  }
}

bool View::ContextMenu(int x, int y) {
  // -1, -1 comes from the keyboard: the event goes to the focused element.
  Node* target = (x == -1 && y == -1) ? FocusTarget() : ElementAt(x, y);
  if (!script_ || !target) return false;
  EventInit e = MouseInit("contextmenu", x, y, 0, 2);
  return script_->Dispatch(target, e);
}

bool View::Wheel(int x, int y, int delta, unsigned flags) {
  Node* target = ElementAt(x, y);
  if (script_ && target && (script_->HasListeners("wheel") || script_->HasListeners("mousewheel"))) {
    EventInit e = MouseInit("wheel", x, y, flags, 0);
    // One notch away from the user (delta 120) gives detail -3.
    e.detail = -delta / 40;
    if (script_->Dispatch(target, e)) return true;
  }
  // That notch scrolls by -120 / 120 * 100 = -100 pixels. A prevented wheel event returns above
  // without scrolling.
  return ScrollBy(0, -delta / 120.0f * kWheelStep);
}

// Takes the first node in document order flagged focused, then the caret element if it still
// exists, then the body. The result is null only when the document has no body.
Node* View::FocusTarget() {
  Node* found = nullptr;
  ForEachDescendant(doc_->root(), [&](Node* n) {
    if (n->focused) {
      found = n;
      return false;
    }
    return true;
  });
  if (!found && caretElement_) found = doc_->NodeById(caretElement_);
  return found ? found : doc_->body();
}

bool View::KeyDown(unsigned key, unsigned flags) {
  bool handled = false;
  if (script_) {
    if (Node* t = FocusTarget()) {
      EventInit e;
      e.type = "keydown";
      e.keyCode = static_cast<int>(key);
      // Modifier state comes from GetKeyState rather than flags; a negative value means the key is
      // down.
      e.ctrlKey = GetKeyState(VK_CONTROL) < 0;
      e.shiftKey = GetKeyState(VK_SHIFT) < 0;
      e.altKey = GetKeyState(VK_MENU) < 0;
      // A prevented keydown skips the built-in scrolling and editing below.
      if (script_->Dispatch(t, e)) return true;
    }
  }
  // The page step is the view height less 40 pixels, but at least 40: a 600-pixel view pages by
  // 560.
  float page = std::max(40.0f, Height() - 40.0f);
  switch (key) {
    case VK_UP: handled = ScrollBy(0, -kLineStep); break;
    case VK_DOWN: handled = ScrollBy(0, kLineStep); break;
    // In an editable view, horizontal arrows, Home, End and Space are not handled here and return
    // false.
    case VK_LEFT: handled = !editable_ && ScrollBy(-kLineStep, 0); break;
    case VK_RIGHT: handled = !editable_ && ScrollBy(kLineStep, 0); break;
    case VK_PRIOR: handled = ScrollBy(0, -page); break;
    case VK_NEXT: handled = ScrollBy(0, page); break;
    case VK_HOME: handled = !editable_ && ScrollBy(0, -scrollY_); break;
    case VK_END: handled = !editable_ && ScrollBy(0, ContentHeight()); break;
    case VK_SPACE: handled = !editable_ && ScrollBy(0, (flags & WKE_SHIFT) ? -page : page); break;
    case VK_BACK: handled = editable_ && DeleteBackward(); break;
    case VK_DELETE:
      if (editable_ && selectAll_) {
        DeleteSelection();
        handled = true;
      }
      break;
    default: break;
  }
  return handled;
}

bool View::KeyUp(unsigned key, unsigned flags) {
  if (!script_) return false;
  Node* t = FocusTarget();
  if (!t) return false;
  EventInit e;
  e.type = "keyup";
  e.keyCode = static_cast<int>(key);
  return script_->Dispatch(t, e);
}

bool View::KeyPress(unsigned charCode, unsigned flags) {
  if (script_) {
    if (Node* t = FocusTarget()) {
      EventInit e;
      e.type = "keypress";
      e.keyCode = static_cast<int>(charCode);
      e.charCode = static_cast<int>(charCode);
      if (script_->Dispatch(t, e)) return true;
    }
  }
  if (!editable_) return false;
  if (charCode == 8) return true;  // handled by the key-down of VK_BACK
  // Other control characters are refused. Enter is inserted as a newline and Tab as itself.
  if (charCode < 32 && charCode != '\r' && charCode != '\t') return false;
  InsertText(charCode == '\r' ? std::wstring(L"\n") : std::wstring(1, static_cast<wchar_t>(charCode)));
  return true;
}

void View::Focus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  // focus and blur go to the window, and only when some listener for them exists.
  if (script_ && script_->HasListeners(focused ? "focus" : "blur")) {
    EventInit e;
    e.type = focused ? "focus" : "blur";
    e.bubbles = false;
    script_->DispatchToWindow(e);
  }
}

// Appends to the caret element's last text child, or to a new text node, so typed text always
// lands at the element's end. A removed caret element falls back to the body, which then becomes
// the caret element.
void View::InsertText(const std::wstring& text) {
  if (selectAll_) DeleteSelection();
  Node* target = caretElement_ ? doc_->NodeById(caretElement_) : nullptr;
  if (!target || !target->IsConnected()) target = doc_->body();
  if (!target) return;
  caretElement_ = target->id();
  std::string utf8 = WideToUtf8(text);
  Node* last = target->lastChild();
  if (last && last->IsText()) last->SetData(last->data() + utf8);
  else target->AppendChild(doc_->CreateText(utf8));
}

bool View::DeleteBackward() {
  if (selectAll_) {
    DeleteSelection();
    return true;
  }
  // Without a caret element, the body is used.
  Node* target = caretElement_ ? doc_->NodeById(caretElement_) : doc_->body();
  if (!target) return false;
  // The last character of the last text below the caret element.
  Node* text = nullptr;
  // Walks the whole subtree, keeping the last non-empty text node in document order.
  ForEachDescendant(target, [&](Node* n) {
    if (n->IsText() && !n->data().empty()) text = n;
    return true;
  });
  if (!text) return false;
  std::wstring w = Utf8ToWide(text->data());
  // Drops one UTF-16 unit, and a preceding high surrogate too, so a character outside the BMP is
  // removed whole.
  w.pop_back();
  if (!w.empty() && w.back() >= 0xD800 && w.back() <= 0xDBFF) w.pop_back();
  text->SetData(WideToUtf8(w));
  return true;
}

// Select-all deletion empties the body and clears the caret; it does nothing unless the view is
// editable.
void View::DeleteSelection() {
  if (!editable_ || !selectAll_) return;
  if (Node* body = doc_->body()) body->RemoveAllChildren();
  selectAll_ = false;
  caretElement_ = 0;
}

namespace {

// Copies the text with its terminating null into movable global memory. Once SetClipboardData
// succeeds the clipboard owns that memory; otherwise it is freed here.
bool PutOnClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  bool ok = false;
  if (mem) {
    if (void* p = GlobalLock(mem)) {
      std::memcpy(p, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
      GlobalUnlock(mem);
      ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    }
    if (!ok) GlobalFree(mem);
  }
  CloseClipboard();
  return ok;
}

std::wstring FromClipboard(HWND owner) {
  std::wstring out;
  if (!OpenClipboard(owner)) return out;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
      // Reads up to the first null but never past the block's size, so data without a terminator
      // still ends inside the block.
      size_t limit = GlobalSize(h) / sizeof(wchar_t);
      size_t n = 0;
      while (n < limit && p[n]) ++n;
      out.assign(p, n);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

}  // namespace

// Works only under select-all. It takes the text of the body, or of the whole document without a
// body, in document order with no separators between nodes.
void View::Copy() {
  if (!selectAll_) return;
  Node* body = doc_->body();
  // Only what shows: the text of scripts and styles stays out.
  std::string shown;
  ForEachDescendant(body ? body : doc_->root(), [&](Node* n) {
    if (n->IsText()) {
      Node* p = n->ParentElement();
      if (!(p && (p->Is("script") || p->Is("style")))) shown += n->data();
    }
    return true;
  });
  PutOnClipboard(host_, Utf8ToWide(shown));
}

// In a read-only view, DeleteSelection does nothing, so Cut only copies.
void View::Cut() {
  if (!selectAll_) return;
  Copy();
  DeleteSelection();
}

void View::Paste() {
  if (!editable_) return;
  std::wstring text = FromClipboard(host_);
  if (!text.empty()) InsertText(text);
}

// Returns a one-pixel-wide caret at the bottom-right of the caret element's box, one line high, in
// client coordinates. The line height is 16 pixels when the element has no style.
wkeRect View::CaretRect() {
  wkeRect r{0, 0, 0, 0};
  if (!editable_ || !caretElement_) return r;
  Node* target = doc_->NodeById(caretElement_);
  if (!target) return r;
  EnsureLayout();
  RectF b = BoundsOf(layout_, target);
  int h = target->style ? static_cast<int>(std::lround(target->style->LineHeight())) : 16;
  r.x = static_cast<int>(std::lround(b.Right() - scrollX_));
  r.y = static_cast<int>(std::lround(b.Bottom() - scrollY_)) - h;
  r.w = 1;
  r.h = h;
  return r;
}

// Tries an element id first, then an a element with a matching name. An empty fragment scrolls to
// the top; an unknown non-empty one leaves the position alone. Only the vertical position changes.
void View::ScrollToFragment(const std::string& fragment) {
  std::string name = PercentDecode(fragment);
  Node* target = doc_->ElementById(name);
  if (!target) {
    ForEachDescendant(doc_->root(), [&](Node* n) {
      if (n->Is("a") && n->GetAttribute("name") == name) {
        target = n;
        return false;
      }
      return true;
    });
  }
  if (!target && !name.empty()) return;
  EnsureLayout();
  float y = target ? BoundsOf(layout_, target).y : 0;
  ScrollTo(scrollX_, y);
}

// Handles activation in this order: javascript: urls run as script, same-page fragments scroll,
// target _blank asks the host for a new view, and everything else loads in this view later.
void View::ActivateElement(Node* element) {
  Node* link = LinkOf(element);
  if (!link) return;
  std::string href(TrimAsciiSpace(link->GetAttribute("href")));
  if (href.empty()) return;
  if (SchemeOf(href) == "javascript") {
    // substr(11) skips the eleven characters of "javascript:", and the rest is percent-decoded
    // before running.
    RunScript(PercentDecode(href.substr(11)));
    return;
  }
  std::string url = ResolveUrl(href);
  // Same page apart from the fragment: only url_ and the scroll position change, with no load and
  // no navigation callback.
  if (!FragmentOf(url).empty() && WithoutFragment(url) == WithoutFragment(url_)) {
    url_ = url;
    ScrollToFragment(FragmentOf(url));
    return;
  }
  std::string target = AsciiLowerCopy(link->GetAttribute("target"));
  // A _blank link with no createView callback falls through to a load in this view.
  if (target == "_blank" && callbacks_.createView.fn) {
    ScopedEngineString u(url), t(target);
    wkeNewViewInfo info{};
    info.navigationType = WKE_NAVIGATION_TYPE_LINKCLICK;
    info.url = u.handle();
    info.target = t.handle();
    info.menuBarVisible = info.statusBarVisible = info.toolBarVisible = info.locationBarVisible = true;
    info.scrollbarsVisible = info.resizable = true;
    wkeWebView other = callbacks_.createView.fn(handle(), callbacks_.createView.param, &info);
    auto* otherView = reinterpret_cast<View*>(other);
    // The returned view is used only if it is a different view that the engine still lists as
    // live. Otherwise nothing loads, neither there nor here.
    if (otherView && otherView != this && EngineState::Get().IsLive(otherView)) {
      otherView->LoadAddress(Utf8ToWide(url), WKE_NAVIGATION_TYPE_LINKCLICK);
    }
    return;
  }
  Defer([this, url] { LoadUrlNow(url, WKE_NAVIGATION_TYPE_LINKCLICK, true); });
}

}  // namespace wke
