// The DOM as scripts see it: node wrappers, Node, Element, Text and the
// document object.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/web_engine/html_parser.h"
#include "platform/web_engine/script_internal.h"
#include "platform/web_engine/selectors.h"
#include "platform/web_engine/utf8.h"

namespace wke::script {
namespace {

// Fragments are elements with this tag. CreateElement refuses names starting with '#', so only
// createDocumentFragment makes them.
constexpr const char kFragmentTag[] = "#document-fragment";

Document& Doc(duk_context* ctx) { return Ctx(ctx).document(); }

// duk_error throws and does not return, so callers either get a non-null node or never resume.
Node* RequireThis(duk_context* ctx) {
  Node* n = ThisNode(ctx);
  if (!n) (void)duk_error(ctx, DUK_ERR_TYPE_ERROR, "not a node");
  return n;
}

// Like RequireThis, but also refuses text, comment and document wrappers.
Node* RequireElement(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  if (!n->IsElement()) (void)duk_error(ctx, DUK_ERR_TYPE_ERROR, "not an element");
  return n;
}

// Trims ASCII space, then parses the selector list; a parse failure throws a SyntaxError before
// any search runs.
std::vector<ComplexSelector> RequireSelectors(duk_context* ctx, duk_idx_t index) {
  std::vector<ComplexSelector> list;
  std::string text = GetString(ctx, index);
  if (!ParseSelectorList(TrimAsciiSpace(text), list)) (void)duk_error(ctx, DUK_ERR_SYNTAX_ERROR, "invalid selector");
  return list;
}

// ---- Node ------------------------------------------------------------------

duk_ret_t NodeType(duk_context* ctx) {
  // Maps node kinds to the DOM nodeType codes; an element carrying the fragment tag reports 11.
  Node* n = RequireThis(ctx);
  int t = 1;
  switch (n->type()) {
    case wke::NodeType::Element: t = 1; break;
    case wke::NodeType::Text: t = 3; break;
    case wke::NodeType::Comment: t = 8; break;
    case wke::NodeType::Document: t = 9; break;
  }
  if (n->IsElement() && n->tag() == kFragmentTag) t = 11;
  duk_push_int(ctx, t);
  return 1;
}

// Upper-cases ASCII letters only, so a fragment reports #DOCUMENT-FRAGMENT.
duk_ret_t NodeName(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  switch (n->type()) {
    case wke::NodeType::Element: {
      std::string upper = n->tag();
      for (char& c : upper) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
      PushString(ctx, upper);
      break;
    }
    case wke::NodeType::Text: duk_push_string(ctx, "#text"); break;
    case wke::NodeType::Comment: duk_push_string(ctx, "#comment"); break;
    case wke::NodeType::Document: duk_push_string(ctx, "#document"); break;
  }
  return 1;
}

// magic: 0 parent, 1 first child, 2 last child, 3 next, 4 previous,
// 5 parent element, 6 first element child, 7 last element child,
// 8 next element sibling, 9 previous element sibling.
duk_ret_t Relative(duk_context* ctx) {
  // A missing relative is pushed as null by PushNode.
  Node* n = RequireThis(ctx);
  Node* r = nullptr;
  switch (duk_get_current_magic(ctx)) {
    case 0: r = n->parent(); break;
    case 1: r = n->firstChild(); break;
    case 2: r = n->lastChild(); break;
    case 3: r = n->nextSibling(); break;
    case 4: r = n->previousSibling(); break;
    case 5: r = n->ParentElement(); break;
    case 6: r = n->FirstElementChild(); break;
    case 7:
      // lastElementChild is found by scanning backward from the last child.
      for (Node* c = n->lastChild(); c; c = c->previousSibling()) {
        if (c->IsElement()) {
          r = c;
          break;
        }
      }
      break;
    case 8: r = n->NextElementSibling(); break;
    case 9: r = n->PreviousElementSibling(); break;
  }
  PushNode(ctx, r);
  return 1;
}

// Returns a fresh array on each call: a snapshot, not a live list.
duk_ret_t ChildNodes(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  std::vector<Node*> list;
  for (Node* c = n->firstChild(); c; c = c->nextSibling()) list.push_back(c);
  PushNodeList(ctx, list);
  return 1;
}

duk_ret_t Children(duk_context* ctx) {
  PushNodeList(ctx, RequireThis(ctx)->ElementChildren());
  return 1;
}

duk_ret_t ChildElementCount(duk_context* ctx) {
  duk_push_uint(ctx, static_cast<duk_uint_t>(RequireThis(ctx)->ElementChildren().size()));
  return 1;
}

// Every node, the document node included, reports the document wrapper.
duk_ret_t OwnerDocument(duk_context* ctx) {
  PushNode(ctx, Doc(ctx).root());
  return 1;
}

duk_ret_t GetTextContent(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  if (n->type() == wke::NodeType::Document) {
    duk_push_null(ctx);
    return 1;
  }
  PushString(ctx, n->TextContent());
  return 1;
}

duk_ret_t SetTextContent(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  // null and undefined become empty text.
  std::string text = duk_is_null_or_undefined(ctx, 0) ? std::string() : GetString(ctx, 0);
  if (n->IsText() || n->type() == wke::NodeType::Comment) {
    n->SetData(text);
    return 0;
  }
  if (n->type() == wke::NodeType::Document) return 0;
  // Other nodes lose all their children and get at most one text node; empty text leaves them
  // empty.
  n->RemoveAllChildren();
  if (!text.empty()) n->AppendChild(Doc(ctx).CreateText(text));
  return 0;
}

// Inserting a script element that a script made runs it, as browsers do.
void AfterInsert(duk_context* ctx, Node* inserted) {
  // A detached insertion runs nothing. A connected one is walked in document order, and each
  // script element not yet started, nested ones included, is handed to the host.
  if (!inserted->IsConnected()) return;
  for (Node* n = inserted; n; n = NextInPreOrder(n, inserted)) {
    if (n->Is("script") && !n->scriptStarted) Ctx(ctx).host().RunInsertedScript(n);
  }
}

bool Insert(duk_context* ctx, Node* parent, Node* child, Node* reference) {
  if (child->IsElement() && child->tag() == kFragmentTag) {
    // A fragment gives its children, not itself.
    std::vector<Node*> kids;
    // Children are collected first because each insertion moves a child out of the fragment, which
    // would break a nextSibling walk. Inserting each before the same reference keeps their order.
    // A failure stops part way and leaves the earlier children inserted.
    for (Node* c = child->firstChild(); c; c = c->nextSibling()) kids.push_back(c);
    for (Node* k : kids) {
      if (!parent->InsertBefore(k, reference)) return false;
      AfterInsert(ctx, k);
    }
    return true;
  }
  if (!parent->InsertBefore(child, reference)) return false;
  AfterInsert(ctx, child);
  return true;
}

// appendChild returns its argument.
duk_ret_t AppendChild(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  Node* child = GetNode(ctx, 0);
  if (!child || !Insert(ctx, n, child, nullptr))
    return duk_error(ctx, DUK_ERR_TYPE_ERROR, "appendChild: the node cannot be inserted here");
  duk_dup(ctx, 0);
  return 1;
}

duk_ret_t InsertBefore(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  Node* child = GetNode(ctx, 0);
  // A null or undefined reference appends; any other value must be a node wrapper or the call
  // throws.
  Node* reference = duk_is_null_or_undefined(ctx, 1) ? nullptr : GetNode(ctx, 1);
  if (!child || (!duk_is_null_or_undefined(ctx, 1) && !reference) || !Insert(ctx, n, child, reference))
    return duk_error(ctx, DUK_ERR_TYPE_ERROR, "insertBefore: the node cannot be inserted here");
  duk_dup(ctx, 0);
  return 1;
}

duk_ret_t RemoveChild(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  Node* child = GetNode(ctx, 0);
  if (!child || !n->RemoveChild(child)) return duk_error(ctx, DUK_ERR_TYPE_ERROR, "removeChild: not a child");
  duk_dup(ctx, 0);
  return 1;
}

// Arguments follow DOM order, new node first and replaced node second; the removed node is
// returned.
duk_ret_t ReplaceChild(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  Node* fresh = GetNode(ctx, 0);
  Node* old = GetNode(ctx, 1);
  if (!fresh || !old || old->parent() != n) return duk_error(ctx, DUK_ERR_TYPE_ERROR, "replaceChild: not a child");
  Node* next = old->nextSibling();
  n->RemoveChild(old);
  // When the new node is already the old one's next sibling, it cannot be its own reference, so
  // the node after it is used.
  if (!Insert(ctx, n, fresh, next == fresh ? fresh->nextSibling() : next))
    return duk_error(ctx, DUK_ERR_TYPE_ERROR, "replaceChild: the node cannot be inserted here");
  duk_dup(ctx, 1);
  return 1;
}

duk_ret_t Remove(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  // A detached node is left as it is.
  if (n->parent()) n->parent()->RemoveChild(n);
  return 0;
}

duk_ret_t Contains(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  Node* other = GetNode(ctx, 0);
  // A node counts as containing itself.
  duk_push_boolean(ctx, other && (other == n || n->IsAncestorOf(other)));
  return 1;
}

duk_ret_t HasChildNodes(duk_context* ctx) {
  duk_push_boolean(ctx, RequireThis(ctx)->firstChild() != nullptr);
  return 1;
}

// Copies an element's tag and attributes, or a text or comment node's data; documents give null.
// Deep copies stop at kMaxTreeDepth levels, leaving deeper descendants out. The copy is new and
// detached.
Node* Clone(Document& doc, const Node* n, bool deep, int depth) {
  Node* copy = nullptr;
  switch (n->type()) {
    case wke::NodeType::Element:
      copy = doc.CreateElement(n->tag());
      for (const HtmlAttribute& a : n->attributes()) copy->SetAttribute(a.name, a.value);
      break;
    case wke::NodeType::Text: copy = doc.CreateText(n->data()); break;
    case wke::NodeType::Comment: copy = doc.CreateComment(n->data()); break;
    case wke::NodeType::Document: return nullptr;
  }
  if (deep && depth < kMaxTreeDepth) {
    for (const Node* c = n->firstChild(); c; c = c->nextSibling()) {
      if (Node* cc = Clone(doc, c, true, depth + 1)) copy->AppendChild(cc);
    }
  }
  return copy;
}

duk_ret_t CloneNode(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  // A missing argument converts to false, giving a shallow copy.
  PushNode(ctx, Clone(Doc(ctx), n, duk_to_boolean(ctx, 0), 0));
  return 1;
}

// ---- Element -----------------------------------------------------------------

duk_ret_t TagName(duk_context* ctx) { return NodeName(ctx); }

// Attributes reflected as properties; magic indexes this table.
constexpr const char* kReflected[] = {"id", "title", "name", "type", "href", "src", "alt", "rel", "lang",
                                      "dir", "placeholder", "target", "action", "method", "for", "role"};

// The magic value indexes kReflected; SetUpDom exposes the for attribute as htmlFor.
duk_ret_t GetReflected(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  PushString(ctx, n->GetAttribute(kReflected[duk_get_current_magic(ctx)]));
  return 1;
}

duk_ret_t SetReflected(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  n->SetAttribute(kReflected[duk_get_current_magic(ctx)], GetString(ctx, 0));
  return 0;
}

duk_ret_t GetClassName(duk_context* ctx) {
  PushString(ctx, RequireElement(ctx)->GetAttribute("class"));
  return 1;
}

duk_ret_t SetClassName(duk_context* ctx) {
  RequireElement(ctx)->SetAttribute("class", GetString(ctx, 0));
  return 0;
}

duk_ret_t GetInnerHtml(duk_context* ctx) {
  PushString(ctx, SerializeChildren(RequireElement(ctx)));
  return 1;
}

// null or undefined just clear the element.
duk_ret_t SetInnerHtml(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  std::string html = duk_is_null_or_undefined(ctx, 0) ? std::string() : GetString(ctx, 0);
  n->RemoveAllChildren();
  // These raw-text elements keep the string as one unparsed text node.
  if (n->Is("script") || n->Is("style") || n->Is("textarea") || n->Is("title")) {
    if (!html.empty()) n->AppendChild(Doc(ctx).CreateText(html));
  } else {
    ParseFragment(Doc(ctx), n, html);
    // Scripts put in with innerHTML do not run.
    for (Node* d = n->firstChild(); d; d = NextInPreOrder(d, n)) {
      // Once marked started, AfterInsert will not run these scripts even if the nodes are later
      // moved into the document.
      if (d->Is("script")) d->scriptStarted = true;
    }
  }
  return 0;
}

// SerializeChildren emits only a node's children, so a deep clone is put in a temporary div,
// serialised, detached, and both are released. The clone's depth limit applies here too.
duk_ret_t GetOuterHtml(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  Document& doc = Doc(ctx);
  Node* holder = doc.CreateElement("div");
  Node* copy = Clone(doc, n, true, 0);
  holder->AppendChild(copy);
  PushString(ctx, SerializeChildren(holder));
  holder->RemoveChild(copy);
  doc.Release(copy);
  doc.Release(holder);
  return 1;
}

// The position is matched case-insensitively. The HTML is parsed into a temporary div whose
// children are then moved to that position. beforebegin and afterend need a parent, and an unknown
// position moves nothing before the holder is released.
duk_ret_t InsertAdjacentHtml(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  std::string where = AsciiLowerCopy(GetString(ctx, 0));
  std::string html = GetString(ctx, 1);
  Document& doc = Doc(ctx);
  Node* holder = doc.CreateElement("div");
  ParseFragment(doc, holder, html);
  std::vector<Node*> kids;
  for (Node* c = holder->firstChild(); c; c = c->nextSibling()) kids.push_back(c);
  for (Node* k : kids) {
    if (where == "beforebegin" && n->parent()) n->parent()->InsertBefore(k, n);
    else if (where == "afterbegin") n->InsertBefore(k, n->firstChild());
    else if (where == "beforeend") n->AppendChild(k);
    else if (where == "afterend" && n->parent()) n->parent()->InsertBefore(k, n->nextSibling());
  }
  doc.Release(holder);
  return 0;
}

// Names are lowercased. An empty name, or one whose first byte is 0xFF, gives null, as in the
// other attribute accessors here.
duk_ret_t GetAttribute(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  std::string name = AsciiLowerCopy(GetString(ctx, 0));
  const std::string* v = name.empty() || name[0] == '\xFF' ? nullptr : n->FindAttribute(name);
  if (v) PushString(ctx, *v);
  else duk_push_null(ctx);
  return 1;
}

duk_ret_t SetAttribute(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  std::string name = AsciiLowerCopy(GetString(ctx, 0));
  // Such names are ignored silently rather than raising an error.
  if (name.empty() || name[0] == '\xFF') return 0;
  n->SetAttribute(name, GetString(ctx, 1));
  return 0;
}

duk_ret_t RemoveAttribute(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  std::string name = AsciiLowerCopy(GetString(ctx, 0));
  if (!name.empty() && name[0] != '\xFF') n->RemoveAttribute(name);
  return 0;
}

duk_ret_t HasAttribute(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  std::string name = AsciiLowerCopy(GetString(ctx, 0));
  duk_push_boolean(ctx, !name.empty() && name[0] != '\xFF' && n->HasAttribute(name));
  return 1;
}

// Serves as getNamedItem on an attributes array, which is this. The first entry whose name equals
// the lowercased argument is left on the stack and returned; none gives null.
duk_ret_t NamedAttribute(duk_context* ctx) {
  std::string name = AsciiLowerCopy(GetString(ctx, 0));
  duk_push_this(ctx);
  duk_size_t n = duk_get_length(ctx, -1);
  for (duk_size_t i = 0; i < n; ++i) {
    duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(i));
    duk_get_prop_string(ctx, -1, "name");
    bool same = GetString(ctx, -1) == name;
    duk_pop(ctx);
    if (same) return 1;
    duk_pop(ctx);
  }
  duk_push_null(ctx);
  return 1;
}

// Builds a new array on each access, so edits to it do not reach the element. Names starting with
// byte 0xFF are left out, and the indexes stay dense.
duk_ret_t Attributes(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  duk_push_array(ctx);
  duk_uarridx_t i = 0;
  for (const HtmlAttribute& a : n->attributes()) {
    if (!a.name.empty() && a.name[0] == '\xFF') continue;
    duk_push_object(ctx);
    PushString(ctx, a.name);
    // The name is duplicated so one copy fills name and the other nodeName; value and nodeValue
    // are filled the same way below.
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, "name");
    duk_put_prop_string(ctx, -2, "nodeName");
    PushString(ctx, a.value);
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, "value");
    duk_put_prop_string(ctx, -2, "nodeValue");
    duk_push_true(ctx);
    duk_put_prop_string(ctx, -2, "specified");
    // Also by name (attributes["onclick"]), as browsers' attribute maps
    // have it; names that would clash with the list's own keys stay out.
    bool named = !a.name.empty() && !(a.name[0] >= '0' && a.name[0] <= '9') && a.name != "length" &&
                 a.name != "item" && a.name != "getNamedItem";
    // A name starting with a digit would collide with the numeric indexes, so it is left out of
    // the by-name keys.
    if (named) {
      duk_dup_top(ctx);
      duk_put_prop_lstring(ctx, -3, a.name.data(), a.name.size());
    }
    duk_put_prop_index(ctx, -2, i++);
  }
  PushPrototype(ctx, "listItem");
  duk_put_prop_string(ctx, -2, "item");
  duk_push_c_function(ctx, NamedAttribute, 1);
  duk_put_prop_string(ctx, -2, "getNamedItem");
  return 1;
}

// Builds a plain object on each access, so writing to it changes no attribute. data-user-id
// becomes userId: each hyphen is dropped and upper-cases the next character if it is a to z.
duk_ret_t Dataset(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  duk_push_object(ctx);
  for (const HtmlAttribute& a : n->attributes()) {
    if (a.name.rfind("data-", 0) != 0) continue;
    std::string key;
    bool upper = false;
    for (char c : a.name.substr(5)) {
      if (c == '-') {
        upper = true;
        continue;
      }
      key.push_back(upper && c >= 'a' && c <= 'z' ? char(c - 32) : c);
      upper = false;
    }
    PushString(ctx, a.value);
    duk_put_prop_lstring(ctx, -2, key.data(), key.size());
  }
  return 1;
}

duk_ret_t GetValue(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  // A textarea's value is its text content.
  if (n->Is("textarea")) PushString(ctx, n->TextContent());
  else if (n->Is("select")) {
    // A select's value comes from the first option carrying selected, else from the first option,
    // else it is empty. An option gives its value attribute if present, otherwise its text.
    std::string value;
    bool found = false;
    for (Node* o = n->firstChild(); o; o = NextInPreOrder(o, n)) {
      if (!o->Is("option")) continue;
      std::string v = o->HasAttribute("value") ? o->GetAttribute("value") : o->TextContent();
      if (!found) value = v;
      found = true;
      if (o->HasAttribute("selected")) {
        value = v;
        break;
      }
    }
    PushString(ctx, value);
  } else PushString(ctx, n->GetAttribute("value"));
  return 1;
}

duk_ret_t SetValue(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  std::string v = GetString(ctx, 0);
  if (n->Is("textarea")) {
    // The children are replaced by one text node, even when the value is empty.
    n->RemoveAllChildren();
    n->AppendChild(Doc(ctx).CreateText(v));
  } else {
    n->SetAttribute("value", v);
  }
  return 0;
}

// magic: 0 checked, 1 disabled, 2 selected, 3 hidden, 4 readOnly
constexpr const char* kFlags[] = {"checked", "disabled", "selected", "hidden", "readonly"};

// These boolean properties mirror whether the attribute is present; readOnly uses the lower-case
// readonly attribute.
duk_ret_t GetFlag(duk_context* ctx) {
  duk_push_boolean(ctx, RequireElement(ctx)->HasAttribute(kFlags[duk_get_current_magic(ctx)]));
  return 1;
}

duk_ret_t SetFlag(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  const char* name = kFlags[duk_get_current_magic(ctx)];
  // A true value sets the attribute with an empty value; a false one removes it.
  if (duk_to_boolean(ctx, 0)) n->SetAttribute(name, "");
  else n->RemoveAttribute(name);
  return 0;
}

duk_ret_t ByTagName(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  PushNodeList(ctx, Doc(ctx).ElementsByTagName(n, GetString(ctx, 0)));
  return 1;
}

duk_ret_t ByClassName(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  PushNodeList(ctx, Doc(ctx).ElementsByClassName(n, GetString(ctx, 0)));
  return 1;
}

duk_ret_t QuerySelectorOne(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  std::vector<ComplexSelector> list = RequireSelectors(ctx, 0);
  PushNode(ctx, QuerySelector(n, list));
  return 1;
}

// An invalid selector throws before the search starts; the result is a snapshot array.
duk_ret_t QuerySelectorEvery(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  std::vector<ComplexSelector> list = RequireSelectors(ctx, 0);
  PushNodeList(ctx, QuerySelectorAll(n, list));
  return 1;
}

duk_ret_t MatchesSelector(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  std::vector<ComplexSelector> list = RequireSelectors(ctx, 0);
  duk_push_boolean(ctx, MatchesAny(list, n));
  return 1;
}

// Starts at the element itself and climbs through parent elements; no match gives null.
duk_ret_t Closest(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  std::vector<ComplexSelector> list = RequireSelectors(ctx, 0);
  for (Node* e = n; e && e->IsElement(); e = e->ParentElement()) {
    if (MatchesAny(list, e)) {
      PushNode(ctx, e);
      return 1;
    }
  }
  duk_push_null(ctx);
  return 1;
}

duk_ret_t Click(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  EventInit init;
  init.type = "click";
  init.detail = 1;
  // A click event with detail 1 is dispatched first; the host's activation runs only when Dispatch
  // returns false.
  if (!Ctx(ctx).Dispatch(n, init)) Ctx(ctx).host().ActivateElement(n);
  return 0;
}

duk_ret_t FocusOrBlur(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  // magic 0 is focus and 1 is blur. Asking for the state already held does nothing and sends no
  // event.
  bool focus = duk_get_current_magic(ctx) == 0;
  if (n->focused == focus) return 0;
  if (focus) {
    // Focusing first clears the flag across the document, so only this element keeps it.
    ForEachDescendant(Doc(ctx).root(), [](Node* e) {
      e->focused = false;
      return true;
    });
  }
  n->focused = focus;
  EventInit init;
  init.type = focus ? "focus" : "blur";
  // focus and blur events neither bubble nor can be cancelled.
  init.bubbles = false;
  init.cancelable = false;
  Ctx(ctx).Dispatch(n, init);
  return 0;
}

// Geometry. magic: 0 offsetWidth, 1 offsetHeight, 2 offsetLeft, 3 offsetTop,
// 4 clientWidth, 5 clientHeight, 6 scrollWidth, 7 scrollHeight.
float BorderWidth(ScriptHost& host, Node* n, const char* property) {
  // atof reads the leading number of the computed value, so 2px gives 2 and an empty value gives
  // 0.
  return static_cast<float>(std::atof(host.ComputedStyleValue(n, property).c_str()));
}

// The nearest positioned ancestor, else the body; none for the root
// elements and for fixed boxes.
Node* OffsetParent(duk_context* ctx, Node* n) {
  // The result is the first parent element that is the body or has a non-static position. For an a
  // inside a span inside a relative div, that is the div.
  Document& d = Doc(ctx);
  ScriptHost& host = Ctx(ctx).host();
  if (n == d.documentElement() || n == d.body() || !n->IsConnected()) return nullptr;
  if (host.ComputedStyleValue(n, "position") == "fixed") return nullptr;
  for (Node* p = n->ParentElement(); p; p = p->ParentElement()) {
    if (p == d.body() || host.ComputedStyleValue(p, "position") != "static") return p;
  }
  // Reached only when the body is not an ancestor, as for elements in the head.
  return d.body();
}

duk_ret_t OffsetParentOf(duk_context* ctx) {
  PushNode(ctx, OffsetParent(ctx, RequireElement(ctx)));
  return 1;
}

// magic 8 is clientTop and 9 is clientLeft, both border widths, 0 for html and body. For html and
// body, client sizes give the viewport and scroll sizes the content. For any other element, the
// offset, client and scroll sizes all give the width or height of ElementBounds.
duk_ret_t Geometry(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  ScriptHost& host = Ctx(ctx).host();
  int m = duk_get_current_magic(ctx);
  bool root = n == Doc(ctx).documentElement() || n == Doc(ctx).body();
  if (root && (m == 4 || m == 5)) {
    duk_push_number(ctx, std::round(m == 4 ? host.ViewportWidth() : host.ViewportHeight()));
    return 1;
  }
  if (root && (m == 6 || m == 7)) {
    duk_push_number(ctx, std::round(m == 6 ? host.ContentWidth() : host.ContentHeight()));
    return 1;
  }
  if (m == 8 || m == 9) {
    duk_push_number(ctx, root ? 0 : BorderWidth(host, n, m == 8 ? "border-top-width" : "border-left-width"));
    return 1;
  }
  RectF r = host.ElementBounds(n);
  float v = 0;
  switch (m) {
    case 0: case 4: case 6: v = r.w; break;
    case 1: case 5: case 7: v = r.h; break;
    case 2: case 3: {
      // From the padding edge of a positioned offset parent; from the
      // page's corner when that parent is the body.
      v = m == 2 ? r.x : r.y;
      // Example: bounds x 130, under an offset parent at x 100 with a 5px left border, gives
      // offsetLeft 25.
      Node* parent = OffsetParent(ctx, n);
      if (parent && parent != Doc(ctx).body()) {
        RectF p = host.ElementBounds(parent);
        v -= m == 2 ? p.x + BorderWidth(host, parent, "border-left-width")
                    : p.y + BorderWidth(host, parent, "border-top-width");
      }
      break;
    }
  }
  // Results are rounded to whole pixels.
  duk_push_number(ctx, std::round(v));
  return 1;
}

// magic 0 reads scrollTop and 1 scrollLeft. Only html and body report the page scroll; other
// elements give 0.
duk_ret_t GetScrollTop(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  bool root = n == Doc(ctx).documentElement() || n == Doc(ctx).body();
  int m = duk_get_current_magic(ctx);
  duk_push_number(ctx, root ? (m == 0 ? Ctx(ctx).host().ScrollY() : Ctx(ctx).host().ScrollX()) : 0);
  return 1;
}

duk_ret_t SetScrollTop(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  bool root = n == Doc(ctx).documentElement() || n == Doc(ctx).body();
  if (!root) return 0;
  ScriptHost& host = Ctx(ctx).host();
  // NaN is ignored, and the other axis keeps its current offset.
  double v = duk_to_number(ctx, 0);
  if (std::isnan(v)) return 0;
  if (duk_get_current_magic(ctx) == 0) host.ScrollTo(host.ScrollX(), static_cast<float>(v));
  else host.ScrollTo(static_cast<float>(v), host.ScrollY());
  return 0;
}

duk_ret_t BoundingRect(duk_context* ctx) {
  Node* n = RequireElement(ctx);
  ScriptHost& host = Ctx(ctx).host();
  RectF r = host.ElementBounds(n);
  // Converts page bounds to viewport coordinates: bounds y 500 with scrollY 200 gives top 300.
  float x = r.x - host.ScrollX(), y = r.y - host.ScrollY();
  duk_push_object(ctx);
  auto put = [&](const char* name, float v) {
    duk_push_number(ctx, v);
    duk_put_prop_string(ctx, -2, name);
  };
  put("left", x);
  put("x", x);
  put("top", y);
  put("y", y);
  put("width", r.w);
  put("height", r.h);
  put("right", x + r.w);
  put("bottom", y + r.h);
  return 1;
}

// ---- classList -------------------------------------------------------------

Node* ClassListOwner(duk_context* ctx) {
  // A classList object reaches its element through the wrapper it holds under a hidden owner key.
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, WKE_HIDDEN("owner"));
  Node* n = GetNode(ctx, -1);
  duk_pop_2(ctx);
  if (!n || !n->IsElement()) (void)duk_error(ctx, DUK_ERR_TYPE_ERROR, "classList of no element");
  return n;
}

// Classes are joined with single spaces. An empty list leaves class as an empty string rather than
// removing it.
void WriteClasses(Node* n, const std::vector<std::string>& classes) {
  std::string joined;
  for (const std::string& c : classes) {
    if (!joined.empty()) joined.push_back(' ');
    joined += c;
  }
  n->SetAttribute("class", joined);
}

// magic: 0 add, 1 remove, 2 toggle, 3 contains
duk_ret_t ClassListOp(duk_context* ctx) {
  // Works on a copy of the parsed class list and writes the attribute once, only when something
  // changed.
  Node* n = ClassListOwner(ctx);
  int op = duk_get_current_magic(ctx);
  std::vector<std::string> classes = n->classes();
  duk_idx_t count = duk_get_top(ctx);
  bool result = false;
  bool changed = false;
  // add and remove take every argument; toggle and contains look at the first only.
  for (duk_idx_t i = 0; i < (op >= 2 ? std::min<duk_idx_t>(count, 1) : count); ++i) {
    std::string name = GetString(ctx, i);
    // Empty names are skipped, so contains('') is false.
    if (name.empty()) continue;
    auto it = std::find(classes.begin(), classes.end(), name);
    bool has = it != classes.end();
    switch (op) {
      case 0:
        if (!has) {
          classes.push_back(name);
          changed = true;
        }
        break;
      case 1:
        if (has) {
          // remove drops every copy of the name.
          classes.erase(std::remove(classes.begin(), classes.end(), name), classes.end());
          changed = true;
        }
        break;
      case 2: {
        // A second argument other than undefined forces the outcome: toggle('a', true) on 'a b'
        // changes nothing and returns true. Without it, the class flips.
        bool want = count > 1 && !duk_is_undefined(ctx, 1) ? duk_to_boolean(ctx, 1) : !has;
        if (want && !has) classes.push_back(name);
        if (!want && has) classes.erase(std::remove(classes.begin(), classes.end(), name), classes.end());
        changed = want != has;
        result = want;
        break;
      }
      case 3: result = has; break;
    }
  }
  if (changed) WriteClasses(n, classes);
  if (op >= 2) {
    duk_push_boolean(ctx, result);
    return 1;
  }
  return 0;
}

// Length and items are recomputed from the attribute on every call, so the list is live.
duk_ret_t ClassListLength(duk_context* ctx) {
  duk_push_uint(ctx, static_cast<duk_uint_t>(ClassListOwner(ctx)->classes().size()));
  return 1;
}

duk_ret_t ClassListItem(duk_context* ctx) {
  Node* n = ClassListOwner(ctx);
  duk_int_t i = duk_to_int(ctx, 0);
  // Out-of-range indexes give null.
  if (i < 0 || i >= static_cast<duk_int_t>(n->classes().size())) duk_push_null(ctx);
  else PushString(ctx, n->classes()[i]);
  return 1;
}

duk_ret_t ClassListToString(duk_context* ctx) {
  PushString(ctx, ClassListOwner(ctx)->GetAttribute("class"));
  return 1;
}

// Created once per element wrapper and cached on it under a hidden key, so el.classList ===
// el.classList. Since PushNode keeps one wrapper per node, the cache lasts as long as that
// wrapper.
duk_ret_t ClassList(duk_context* ctx) {
  RequireElement(ctx);
  duk_push_this(ctx);
  if (duk_get_prop_string(ctx, -1, WKE_HIDDEN("classList"))) return 1;
  duk_pop(ctx);
  duk_push_object(ctx);
  PushPrototype(ctx, "protoClassList");
  duk_set_prototype(ctx, -2);
  // The wrapper becomes the new object's owner, and the object is stored back on the wrapper.
  duk_dup(ctx, -2);
  duk_put_prop_string(ctx, -2, WKE_HIDDEN("owner"));
  duk_dup(ctx, -1);
  duk_put_prop_string(ctx, -3, WKE_HIDDEN("classList"));
  return 1;
}

// ---- Text ------------------------------------------------------------------

duk_ret_t GetData(duk_context* ctx) {
  // Text and comment nodes expose their data; elements and the document give null.
  Node* n = RequireThis(ctx);
  if (n->IsElement() || n->type() == wke::NodeType::Document) duk_push_null(ctx);
  else PushString(ctx, n->data());
  return 1;
}

duk_ret_t SetData(duk_context* ctx) {
  Node* n = RequireThis(ctx);
  // Writes to elements and to the document are ignored.
  if (!n->IsElement() && n->type() != wke::NodeType::Document) n->SetData(GetString(ctx, 0));
  return 0;
}

// Counts UTF-16 units, as script strings do, so a character outside the BMP counts 2.
duk_ret_t DataLength(duk_context* ctx) {
  duk_push_uint(ctx, static_cast<duk_uint_t>(Utf16Length(RequireThis(ctx)->data())));
  return 1;
}

// ---- document ----------------------------------------------------------------

duk_ret_t GetElementById(duk_context* ctx) {
  PushNode(ctx, Doc(ctx).ElementById(GetString(ctx, 0)));
  return 1;
}

// Exact, case-sensitive match on the name attribute across the whole document.
duk_ret_t GetElementsByName(duk_context* ctx) {
  std::string name = GetString(ctx, 0);
  std::vector<Node*> out;
  ForEachDescendant(Doc(ctx).root(), [&](Node* n) {
    if (n->IsElement() && n->GetAttribute("name") == name) out.push_back(n);
    return true;
  });
  PushNodeList(ctx, out);
  return 1;
}

// Trims and lowercases, so ' DIV ' makes a div. Throws a SyntaxError for a name that is empty,
// starts with '#' or byte 0xFF, or contains '<', '>', a space or '/'.
duk_ret_t CreateElement(duk_context* ctx) {
  std::string tag = AsciiLowerCopy(TrimAsciiSpace(GetString(ctx, 0)));
  if (tag.empty() || tag[0] == '#' || tag[0] == '\xFF' || tag.find_first_of("<> /") != std::string::npos)
    return duk_error(ctx, DUK_ERR_SYNTAX_ERROR, "createElement: invalid tag name");
  PushNode(ctx, Doc(ctx).CreateElement(tag));
  return 1;
}

duk_ret_t CreateTextNode(duk_context* ctx) {
  PushNode(ctx, Doc(ctx).CreateText(GetString(ctx, 0)));
  return 1;
}

duk_ret_t CreateComment(duk_context* ctx) {
  PushNode(ctx, Doc(ctx).CreateComment(GetString(ctx, 0)));
  return 1;
}

// A fragment is an element with the reserved tag; NodeType reports it as 11, and Insert moves its
// children instead of it.
duk_ret_t CreateFragment(duk_context* ctx) {
  PushNode(ctx, Doc(ctx).CreateElement(kFragmentTag));
  return 1;
}

// magic: 0 documentElement, 1 head, 2 body
duk_ret_t DocumentPart(duk_context* ctx) {
  Document& d = Doc(ctx);
  int m = duk_get_current_magic(ctx);
  // magic 0 is html, 1 head, 2 body; a missing part gives null.
  PushNode(ctx, m == 0 ? d.documentElement() : m == 1 ? d.head() : d.body());
  return 1;
}

duk_ret_t GetTitle(duk_context* ctx) {
  PushString(ctx, Doc(ctx).Title());
  return 1;
}

duk_ret_t SetTitle(duk_context* ctx) {
  Doc(ctx).SetTitle(GetString(ctx, 0));
  // The host is told after the document's title has been set.
  Ctx(ctx).host().TitleChanged();
  return 0;
}

duk_ret_t GetCookie(duk_context* ctx) {
  PushString(ctx, Ctx(ctx).host().Cookie());
  return 1;
}

duk_ret_t SetCookie(duk_context* ctx) {
  Ctx(ctx).host().SetCookie(GetString(ctx, 0));
  return 0;
}

duk_ret_t GetUrl(duk_context* ctx) {
  PushString(ctx, Ctx(ctx).host().Url());
  return 1;
}

duk_ret_t ActiveElement(duk_context* ctx) {
  Node* found = nullptr;
  ForEachDescendant(Doc(ctx).root(), [&](Node* n) {
    if (n->focused) {
      found = n;
      return false;
    }
    return true;
  });
  PushNode(ctx, found ? found : Doc(ctx).body());
  return 1;
}

// All arguments are concatenated, and writeln (magic 1) adds a newline. The markup is parsed into
// a temporary div and its nodes are appended at the end of the body, wherever the calling script
// sits. With no body, nothing is written.
duk_ret_t Write(duk_context* ctx) {
  std::string html;
  duk_idx_t n = duk_get_top(ctx);
  for (duk_idx_t i = 0; i < n; ++i) html += GetString(ctx, i);
  if (duk_get_current_magic(ctx) == 1) html += "\n";
  Document& d = Doc(ctx);
  if (Node* body = d.body()) {
    Node* holder = d.CreateElement("div");
    ParseFragment(d, holder, html);
    std::vector<Node*> kids;
    for (Node* c = holder->firstChild(); c; c = c->nextSibling()) kids.push_back(c);
    for (Node* k : kids) body->AppendChild(k);
    d.Release(holder);
  }
  return 0;
}

// Libraries find their own address through the script element that is
// running (layui takes its folder from it).
duk_ret_t CurrentScript(duk_context* ctx) {
  PushNode(ctx, Ctx(ctx).CurrentScript());
  return 1;
}

// Every script element in the document, as a snapshot array.
duk_ret_t Scripts(duk_context* ctx) {
  PushNodeList(ctx, Doc(ctx).ElementsByTagName(Doc(ctx).root(), "script"));
  return 1;
}

// Bound to scrollIntoView, document.open and document.close; it returns undefined.
duk_ret_t Nothing(duk_context*) { return 0; }

duk_ret_t ReturnTrue(duk_context* ctx) {
  duk_push_true(ctx);
  return 1;
}

// Members every wrapper gets through the Node prototype.
void NodeMembers(duk_context* ctx, duk_idx_t p) {
  DefineAccessor(ctx, p, "nodeType", NodeType, nullptr);
  DefineAccessor(ctx, p, "nodeName", NodeName, nullptr);
  DefineAccessor(ctx, p, "parentNode", Relative, nullptr, 0);
  DefineAccessor(ctx, p, "firstChild", Relative, nullptr, 1);
  DefineAccessor(ctx, p, "lastChild", Relative, nullptr, 2);
  DefineAccessor(ctx, p, "nextSibling", Relative, nullptr, 3);
  DefineAccessor(ctx, p, "previousSibling", Relative, nullptr, 4);
  DefineAccessor(ctx, p, "parentElement", Relative, nullptr, 5);
  DefineAccessor(ctx, p, "childNodes", ChildNodes, nullptr);
  DefineAccessor(ctx, p, "ownerDocument", OwnerDocument, nullptr);
  DefineAccessor(ctx, p, "textContent", GetTextContent, SetTextContent);
  DefineMethod(ctx, p, "appendChild", AppendChild, 1);
  DefineMethod(ctx, p, "insertBefore", InsertBefore, 2);
  DefineMethod(ctx, p, "removeChild", RemoveChild, 1);
  DefineMethod(ctx, p, "replaceChild", ReplaceChild, 2);
  DefineMethod(ctx, p, "contains", Contains, 1);
  DefineMethod(ctx, p, "hasChildNodes", HasChildNodes, 0);
  DefineMethod(ctx, p, "cloneNode", CloneNode, 1);
}

// Members for nodes with element children, shared by the Element prototype and the document's own
// prototype.
void ParentMembers(duk_context* ctx, duk_idx_t p) {
  DefineAccessor(ctx, p, "children", Children, nullptr);
  DefineAccessor(ctx, p, "childElementCount", ChildElementCount, nullptr);
  DefineAccessor(ctx, p, "firstElementChild", Relative, nullptr, 6);
  DefineAccessor(ctx, p, "lastElementChild", Relative, nullptr, 7);
  DefineMethod(ctx, p, "getElementsByTagName", ByTagName, 1);
  DefineMethod(ctx, p, "getElementsByClassName", ByClassName, 1);
  DefineMethod(ctx, p, "querySelector", QuerySelectorOne, 1);
  DefineMethod(ctx, p, "querySelectorAll", QuerySelectorEvery, 1);
}

}  // namespace

// Builds a plain array snapshot. Its item method is the ListItem function, fetched under the
// listItem name SetUpDom stored it with.
void PushNodeList(duk_context* ctx, const std::vector<Node*>& nodes) {
  duk_push_array(ctx);
  for (size_t i = 0; i < nodes.size(); ++i) {
    PushNode(ctx, nodes[i]);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
  }
  // item(i) as on browsers' node lists.
  PushPrototype(ctx, "listItem");
  duk_put_prop_string(ctx, -2, "item");
}

// Each node has one wrapper, kept in the stash's nodes object under its id, so the same node
// always yields the same object and === holds. A new wrapper gets the element, text or plain node
// prototype (comments get the last), records the id under a hidden key, and marks the node
// scriptHeld.
void PushNode(duk_context* ctx, Node* node) {
  if (!node) {
    duk_push_null(ctx);
    return;
  }
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "nodes");
  if (duk_get_prop_index(ctx, -1, node->id())) {
    // The stack holds stash, nodes, wrapper; removing -2 twice leaves only the wrapper.
    duk_remove(ctx, -2);
    duk_remove(ctx, -2);
    return;
  }
  duk_pop(ctx);
  duk_push_object(ctx);
  const char* proto = node->IsElement() ? "protoElement" : node->IsText() ? "protoText" : "protoNode";
  PushPrototype(ctx, proto);
  duk_set_prototype(ctx, -2);
  duk_push_uint(ctx, node->id());
  duk_put_prop_string(ctx, -2, WKE_HIDDEN("id"));
  duk_dup(ctx, -1);
  duk_put_prop_index(ctx, -3, node->id());
  node->scriptHeld = true;
  duk_remove(ctx, -2);
  duk_remove(ctx, -2);
}

// Non-objects, and objects without the hidden id, give null. A wrapper stores an id rather than a
// pointer, resolved through Document::NodeById on each use.
Node* GetNode(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return nullptr;
  if (!duk_get_prop_string(ctx, index, WKE_HIDDEN("id"))) {
    duk_pop(ctx);
    return nullptr;
  }
  Node* n = duk_is_number(ctx, -1) ? Ctx(ctx).document().NodeById(duk_get_uint(ctx, -1)) : nullptr;
  duk_pop(ctx);
  return n;
}

Node* ThisNode(duk_context* ctx) {
  duk_push_this(ctx);
  Node* n = GetNode(ctx, -1);
  duk_pop(ctx);
  return n;
}

namespace {

// Scripts cannot construct nodes with new; these functions exist for instanceof and the node-type
// constants.
duk_ret_t IllegalConstructor(duk_context* ctx) { return duk_error(ctx, DUK_ERR_TYPE_ERROR, "Illegal constructor"); }

// Node, Element, HTMLElement and Text as functions whose prototype is the
// wrappers' one, so that `x instanceof Element` works.
void DefineInterfaces(duk_context* ctx) {
  struct Interface {
    const char* name;
    const char* proto;
  };
  // Element and HTMLElement share one prototype, so an element wrapper is an instance of both.
  static constexpr Interface kInterfaces[] = {{"Node", "protoNode"},
                                              {"Element", "protoElement"},
                                              {"HTMLElement", "protoElement"},
                                              {"Text", "protoText"}};
  duk_push_global_object(ctx);
  for (const Interface& i : kInterfaces) {
    duk_push_c_function(ctx, IllegalConstructor, 0);
    duk_push_string(ctx, "prototype");
    PushPrototype(ctx, i.proto);
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
    const char* names[] = {"ELEMENT_NODE", "TEXT_NODE", "COMMENT_NODE", "DOCUMENT_NODE", "DOCUMENT_FRAGMENT_NODE"};
    // The same codes NodeType returns.
    const int values[] = {1, 3, 8, 9, 11};
    for (int k = 0; k < 5; ++k) {
      duk_push_int(ctx, values[k]);
      duk_put_prop_string(ctx, -2, names[k]);
    }
    duk_put_prop_string(ctx, -2, i.name);
  }
  duk_pop(ctx);
}

// Serves as item(i) on node lists and attribute lists. The index goes through ToUint32, and a
// missing entry gives null instead of undefined.
duk_ret_t ListItem(duk_context* ctx) {
  duk_push_this(ctx);
  duk_get_prop_index(ctx, -1, static_cast<duk_uarridx_t>(duk_to_uint32(ctx, 0)));
  if (duk_is_undefined(ctx, -1)) duk_push_null(ctx);
  return 1;
}

}  // namespace

// Order matters. The prototypes must be in the stash before the document object and
// DefineInterfaces look them up, and the Node prototype stays on the stack under Element's until
// both are finished.
void SetUpDom(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_idx_t stash = duk_get_top_index(ctx);
  duk_push_object(ctx);
  duk_put_prop_string(ctx, stash, "nodes");
  duk_push_c_function(ctx, ListItem, 1);
  duk_put_prop_string(ctx, stash, "listItem");

  duk_push_object(ctx);  // Node
  duk_idx_t node = duk_get_top_index(ctx);
  NodeMembers(ctx, node);
  // nodeValue, data and length sit on the Node prototype. Comments, which use it directly, get
  // them, and elements inherit them, with GetData giving null.
  DefineAccessor(ctx, node, "nodeValue", GetData, SetData);
  DefineAccessor(ctx, node, "data", GetData, SetData);
  DefineAccessor(ctx, node, "length", DataLength, nullptr);

  // The Text prototype adds nothing of its own; it only inherits from Node.
  duk_push_object(ctx);  // Text: a Node with data
  duk_dup(ctx, node);
  duk_set_prototype(ctx, -2);
  duk_put_prop_string(ctx, stash, "protoText");

  duk_push_object(ctx);  // Element, a Node
  duk_idx_t el = duk_get_top_index(ctx);
  duk_dup(ctx, node);
  duk_set_prototype(ctx, el);
  ParentMembers(ctx, el);
  DefineAccessor(ctx, el, "tagName", TagName, nullptr);
  for (int i = 0; i < static_cast<int>(sizeof(kReflected) / sizeof(kReflected[0])); ++i) {
    // The for attribute is exposed as htmlFor.
    const char* prop = std::string_view(kReflected[i]) == "for" ? "htmlFor" : kReflected[i];
    DefineAccessor(ctx, el, prop, GetReflected, SetReflected, i);
  }
  DefineAccessor(ctx, el, "className", GetClassName, SetClassName);
  DefineAccessor(ctx, el, "classList", ClassList, nullptr);
  DefineAccessor(ctx, el, "innerHTML", GetInnerHtml, SetInnerHtml);
  DefineAccessor(ctx, el, "outerHTML", GetOuterHtml, nullptr);
  DefineAccessor(ctx, el, "innerText", GetTextContent, SetTextContent);
  DefineAccessor(ctx, el, "nextElementSibling", Relative, nullptr, 8);
  DefineAccessor(ctx, el, "previousElementSibling", Relative, nullptr, 9);
  DefineAccessor(ctx, el, "attributes", Attributes, nullptr);
  DefineAccessor(ctx, el, "dataset", Dataset, nullptr);
  DefineAccessor(ctx, el, "value", GetValue, SetValue);
  DefineAccessor(ctx, el, "checked", GetFlag, SetFlag, 0);
  DefineAccessor(ctx, el, "disabled", GetFlag, SetFlag, 1);
  DefineAccessor(ctx, el, "selected", GetFlag, SetFlag, 2);
  DefineAccessor(ctx, el, "hidden", GetFlag, SetFlag, 3);
  DefineAccessor(ctx, el, "readOnly", GetFlag, SetFlag, 4);
  const char* geometry[] = {"offsetWidth", "offsetHeight", "offsetLeft",  "offsetTop", "clientWidth",
                            "clientHeight", "scrollWidth", "scrollHeight", "clientTop", "clientLeft"};
  // The ten names line up with Geometry's magic values 0 to 9.
  for (int i = 0; i < 10; ++i) DefineAccessor(ctx, el, geometry[i], Geometry, nullptr, i);
  DefineAccessor(ctx, el, "offsetParent", OffsetParentOf, nullptr);
  DefineAccessor(ctx, el, "scrollTop", GetScrollTop, SetScrollTop, 0);
  DefineAccessor(ctx, el, "scrollLeft", GetScrollTop, SetScrollTop, 1);
  DefineMethod(ctx, el, "getAttribute", GetAttribute, 1);
  DefineMethod(ctx, el, "setAttribute", SetAttribute, 2);
  DefineMethod(ctx, el, "removeAttribute", RemoveAttribute, 1);
  DefineMethod(ctx, el, "hasAttribute", HasAttribute, 1);
  DefineMethod(ctx, el, "matches", MatchesSelector, 1);
  DefineMethod(ctx, el, "closest", Closest, 1);
  DefineMethod(ctx, el, "click", Click, 0);
  DefineMethod(ctx, el, "focus", FocusOrBlur, 0, 0);
  DefineMethod(ctx, el, "blur", FocusOrBlur, 0, 1);
  DefineMethod(ctx, el, "getBoundingClientRect", BoundingRect, 0);
  DefineMethod(ctx, el, "insertAdjacentHTML", InsertAdjacentHtml, 2);
  DefineMethod(ctx, el, "remove", Remove, 0);
  DefineMethod(ctx, el, "scrollIntoView", Nothing, DUK_VARARGS);
  // The Element prototype is on top, so it is stored first; the Node prototype below it follows.
  duk_put_prop_string(ctx, stash, "protoElement");
  duk_put_prop_string(ctx, stash, "protoNode");

  duk_push_object(ctx);  // classList
  duk_idx_t cl = duk_get_top_index(ctx);
  DefineMethod(ctx, cl, "add", ClassListOp, DUK_VARARGS, 0);
  DefineMethod(ctx, cl, "remove", ClassListOp, DUK_VARARGS, 1);
  DefineMethod(ctx, cl, "toggle", ClassListOp, DUK_VARARGS, 2);
  DefineMethod(ctx, cl, "contains", ClassListOp, DUK_VARARGS, 3);
  DefineMethod(ctx, cl, "item", ClassListItem, 1);
  DefineMethod(ctx, cl, "toString", ClassListToString, 0);
  DefineAccessor(ctx, cl, "length", ClassListLength, nullptr);
  DefineAccessor(ctx, cl, "value", ClassListToString, nullptr);
  duk_put_prop_string(ctx, stash, "protoClassList");

  // The document object: the wrapper of the document node.
  Document& d = Ctx(ctx).document();
  // The document wrapper's prototype inherits protoNode and adds ParentMembers, so the document is
  // a Node but not an Element.
  duk_push_object(ctx);
  duk_idx_t doc = duk_get_top_index(ctx);
  duk_push_object(ctx);
  PushPrototype(ctx, "protoNode");
  duk_set_prototype(ctx, -2);
  ParentMembers(ctx, -1);
  duk_set_prototype(ctx, doc);
  duk_push_uint(ctx, d.root()->id());
  duk_put_prop_string(ctx, doc, WKE_HIDDEN("id"));
  d.root()->scriptHeld = true;
  DefineAccessor(ctx, doc, "documentElement", DocumentPart, nullptr, 0);
  DefineAccessor(ctx, doc, "head", DocumentPart, nullptr, 1);
  DefineAccessor(ctx, doc, "body", DocumentPart, nullptr, 2);
  DefineAccessor(ctx, doc, "title", GetTitle, SetTitle);
  DefineAccessor(ctx, doc, "cookie", GetCookie, SetCookie);
  DefineAccessor(ctx, doc, "URL", GetUrl, nullptr);
  DefineAccessor(ctx, doc, "documentURI", GetUrl, nullptr);
  DefineAccessor(ctx, doc, "activeElement", ActiveElement, nullptr);
  DefineAccessor(ctx, doc, "currentScript", CurrentScript, nullptr);
  DefineAccessor(ctx, doc, "scripts", Scripts, nullptr);
  DefineMethod(ctx, doc, "getElementById", GetElementById, 1);
  DefineMethod(ctx, doc, "getElementsByName", GetElementsByName, 1);
  DefineMethod(ctx, doc, "createElement", CreateElement, 1);
  DefineMethod(ctx, doc, "createTextNode", CreateTextNode, 1);
  DefineMethod(ctx, doc, "createComment", CreateComment, 1);
  DefineMethod(ctx, doc, "createDocumentFragment", CreateFragment, 0);
  DefineMethod(ctx, doc, "write", Write, DUK_VARARGS, 0);
  DefineMethod(ctx, doc, "writeln", Write, DUK_VARARGS, 1);
  DefineMethod(ctx, doc, "open", Nothing, DUK_VARARGS);
  DefineMethod(ctx, doc, "close", Nothing, DUK_VARARGS);
  DefineMethod(ctx, doc, "hasFocus", ReturnTrue, 0);
  // readyState is a plain data property that starts as loading.
  duk_push_string(ctx, "loading");
  duk_put_prop_string(ctx, doc, "readyState");
  // Registered in the nodes map under the root's id, so PushNode of the root returns this same
  // object.
  duk_get_prop_string(ctx, stash, "nodes");
  duk_dup(ctx, doc);
  duk_put_prop_index(ctx, -2, d.root()->id());
  duk_pop(ctx);
  duk_push_global_object(ctx);
  duk_dup(ctx, doc);
  duk_put_prop_string(ctx, -2, "document");
  duk_pop_3(ctx);  // global, document, stash
  // Runs last because it reads the prototypes stored in the stash.
  DefineInterfaces(ctx);
}

}  // namespace wke::script
