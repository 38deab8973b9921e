// element.style (the inline style attribute as an object) and
// getComputedStyle.
#include <algorithm>
#include <vector>

#include "platform/web_engine/script_internal.h"
#include "platform/web_engine/utf8.h"

namespace wke::script {
namespace {

// The camelCase names that element.style knows as properties; others can
// be reached with setProperty / getPropertyValue.
constexpr const char* kStyleNames[] = {
    "display", "position", "top", "right", "bottom", "left", "width", "height", "minWidth", "maxWidth",
    "minHeight", "maxHeight", "margin", "marginTop", "marginRight", "marginBottom", "marginLeft", "padding",
    "paddingTop", "paddingRight", "paddingBottom", "paddingLeft", "border", "borderTop", "borderRight",
    "borderBottom", "borderLeft", "borderWidth", "borderStyle", "borderColor", "borderRadius", "borderTopColor",
    "borderBottomColor", "borderLeftColor", "borderRightColor", "color", "background", "backgroundColor",
    "backgroundImage", "font", "fontSize", "fontWeight", "fontFamily", "fontStyle", "lineHeight", "textAlign",
    "textDecoration", "textIndent", "whiteSpace", "listStyle", "listStyleType", "overflow", "overflowX",
    "overflowY", "cursor", "visibility", "opacity", "zIndex", "cssFloat", "verticalAlign", "boxSizing",
    "transform", "transition", "boxShadow", "outline", "clear", "content", "wordBreak", "wordWrap",
    "letterSpacing", "textOverflow", "pointerEvents", "userSelect"};

// Turns camelCase into CSS form by putting '-' before each ASCII capital and lowering it (c + 32).
// For example, "backgroundColor" gives "background-color". "cssFloat" maps straight to "float". A
// result starting with webkit-, moz- or ms- gets a leading '-', so "webkitTransform" gives
// "-webkit-transform".
std::string Kebab(std::string_view camel) {
  if (camel == "cssFloat") return "float";
  std::string out;
  for (char c : camel) {
    if (c >= 'A' && c <= 'Z') {
      out.push_back('-');
      out.push_back(char(c + 32));
    } else {
      out.push_back(c);
    }
  }
  if (out.rfind("webkit-", 0) == 0 || out.rfind("moz-", 0) == 0 || out.rfind("ms-", 0) == 0) out = "-" + out;
  return out;
}

// One declaration of the style attribute: a lowercased, trimmed name and its trimmed value as
// written, including any "!important".
struct InlineDecl {
  std::string name;
  std::string value;
};

// Splits the attribute at each ';' outside quotes and parentheses, so "background: url(a;b);
// color: red" gives two items. The loop runs one past the end and treats that position as ';',
// which closes the last item. Items without ':' or with an empty name are dropped, and duplicates
// are kept in order. An unclosed quote consumes the rest of the text.
std::vector<InlineDecl> ReadInline(const Node* e) {
  std::vector<InlineDecl> out;
  std::string text = e->GetAttribute("style");
  size_t start = 0;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : ';';
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '(') ++depth;
    else if (c == ')' && depth > 0) --depth;
    else if (c == ';' && depth == 0) {
      std::string_view item = std::string_view(text).substr(start, i - start);
      start = i + 1;
      size_t colon = item.find(':');
      if (colon == std::string_view::npos) continue;
      std::string name = AsciiLowerCopy(TrimAsciiSpace(item.substr(0, colon)));
      std::string value(TrimAsciiSpace(item.substr(colon + 1)));
      if (!name.empty()) out.push_back({name, value});
    }
  }
  return out;
}

// Rebuilds the attribute as "name: value;" items joined by single spaces. An empty list removes
// the attribute rather than leaving it empty.
void WriteInline(Node* e, const std::vector<InlineDecl>& decls) {
  if (decls.empty()) {
    e->RemoveAttribute("style");
    return;
  }
  std::string text;
  for (const InlineDecl& d : decls) {
    if (!text.empty()) text += " ";
    text += d.name + ": " + d.value + ";";
  }
  e->SetAttribute("style", text);
}

// Parses the attribute afresh on every call. When a name appears more than once, the last value
// wins; a missing name gives "".
std::string GetInline(const Node* e, const std::string& name) {
  std::string found;
  for (const InlineDecl& d : ReadInline(e)) {
    if (d.name == name) found = d.value;
  }
  return found;
}

// Erases every declaration of `name`, then appends the new one at the end, so a changed property
// moves last. An empty value only removes.
void SetInline(Node* e, const std::string& name, const std::string& value) {
  std::vector<InlineDecl> decls = ReadInline(e);
  decls.erase(std::remove_if(decls.begin(), decls.end(), [&](const InlineDecl& d) { return d.name == name; }),
              decls.end());
  std::string v(TrimAsciiSpace(value));
  // A value with ';' or braces would break out of its declaration.
  if (v.find_first_of(";{}") != std::string::npos) return WriteInline(e, decls);
  if (!v.empty()) decls.push_back({name, v});
  WriteInline(e, decls);
}

// Reaches the element through the style object's hidden owner wrapper. duk_error does not return,
// so callers only ever receive an element.
Node* StyleOwner(duk_context* ctx) {
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, WKE_HIDDEN("owner"));
  Node* n = GetNode(ctx, -1);
  duk_pop_2(ctx);
  if (!n || !n->IsElement()) (void)duk_error(ctx, DUK_ERR_TYPE_ERROR, "style of no element");
  return n;
}

// The magic is the kStyleNames index given by SetUpStyle. Shorthands are not expanded, so
// style.margin reads only a "margin" declaration, never "margin-top".
duk_ret_t GetStyleProp(duk_context* ctx) {
  Node* n = StyleOwner(ctx);
  PushString(ctx, GetInline(n, Kebab(kStyleNames[duk_get_current_magic(ctx)])));
  return 1;
}

duk_ret_t SetStyleProp(duk_context* ctx) {
  Node* n = StyleOwner(ctx);
  std::string value = duk_is_null_or_undefined(ctx, 0) ? std::string() : GetString(ctx, 0);
  // Numbers for lengths mean pixels in old pages' habits only for zero;
  // the value is kept as written otherwise.
  SetInline(n, Kebab(kStyleNames[duk_get_current_magic(ctx)]), value);
  return 0;
}

duk_ret_t GetCssText(duk_context* ctx) {
  PushString(ctx, StyleOwner(ctx)->GetAttribute("style"));
  return 1;
}

// Stores the text unparsed; "" or null removes the attribute.
duk_ret_t SetCssText(duk_context* ctx) {
  Node* n = StyleOwner(ctx);
  std::string text = duk_is_null_or_undefined(ctx, 0) ? std::string() : GetString(ctx, 0);
  if (text.empty()) n->RemoveAttribute("style");
  else n->SetAttribute("style", text);
  return 0;
}

// The name is trimmed and lowercased but not converted from camelCase, so it must be in CSS form.
// A priority of "important", in any case, is appended to a non-empty value as " !important".
duk_ret_t SetProperty(duk_context* ctx) {
  Node* n = StyleOwner(ctx);
  std::string value = duk_is_null_or_undefined(ctx, 1) ? std::string() : GetString(ctx, 1);
  std::string priority = duk_is_string(ctx, 2) ? GetString(ctx, 2) : std::string();
  if (!value.empty() && EqualsIgnoringCase(priority, "important")) value += " !important";
  SetInline(n, AsciiLowerCopy(TrimAsciiSpace(GetString(ctx, 0))), value);
  return 0;
}

duk_ret_t GetPropertyValue(duk_context* ctx) {
  Node* n = StyleOwner(ctx);
  PushString(ctx, GetInline(n, AsciiLowerCopy(TrimAsciiSpace(GetString(ctx, 0)))));
  return 1;
}

// Returns the value held before removal, or "" when there was none.
duk_ret_t RemoveProperty(duk_context* ctx) {
  Node* n = StyleOwner(ctx);
  std::string name = AsciiLowerCopy(TrimAsciiSpace(GetString(ctx, 0)));
  PushString(ctx, GetInline(n, name));
  SetInline(n, name, "");
  return 1;
}

duk_ret_t StyleLength(duk_context* ctx) {
  duk_push_uint(ctx, static_cast<duk_uint_t>(ReadInline(StyleOwner(ctx)).size()));
  return 1;
}

// Creates the style object on first access and caches it on the wrapper under a hidden key, so
// element.style gives the same object each time. On that first path the stack holds the wrapper
// and then the new object; the wrapper becomes the object's owner, and the object becomes the
// wrapper's style.
duk_ret_t ElementStyle(duk_context* ctx) {
  Node* n = ThisNode(ctx);
  if (!n || !n->IsElement()) return duk_error(ctx, DUK_ERR_TYPE_ERROR, "not an element");
  duk_push_this(ctx);
  if (duk_get_prop_string(ctx, -1, WKE_HIDDEN("style"))) return 1;
  duk_pop(ctx);
  duk_push_object(ctx);
  PushPrototype(ctx, "protoStyle");
  duk_set_prototype(ctx, -2);
  duk_dup(ctx, -2);
  duk_put_prop_string(ctx, -2, WKE_HIDDEN("owner"));
  duk_dup(ctx, -1);
  duk_put_prop_string(ctx, -3, WKE_HIDDEN("style"));
  return 1;
}

// Unlike the inline style methods, a gone owner gives "" instead of an error, and the host is
// asked on every call.
duk_ret_t ComputedPropertyValue(duk_context* ctx) {
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, WKE_HIDDEN("owner"));
  Node* n = GetNode(ctx, -1);
  duk_pop_2(ctx);
  if (!n) {
    duk_push_string(ctx, "");
    return 1;
  }
  PushString(ctx, Ctx(ctx).host().ComputedStyleValue(n, AsciiLowerCopy(TrimAsciiSpace(GetString(ctx, 0)))));
  return 1;
}

// The result is a snapshot: each kStyleNames entry is filled once with the host's computed value
// at call time. Its getPropertyValue queries the host again and accepts any CSS name.
duk_ret_t GetComputedStyle(duk_context* ctx) {
  Node* n = GetNode(ctx, 0);
  if (!n || !n->IsElement()) return duk_error(ctx, DUK_ERR_TYPE_ERROR, "getComputedStyle: not an element");
  ScriptHost& host = Ctx(ctx).host();
  duk_push_object(ctx);
  duk_dup(ctx, 0);
  duk_put_prop_string(ctx, -2, WKE_HIDDEN("owner"));
  for (const char* name : kStyleNames) {
    PushString(ctx, host.ComputedStyleValue(n, Kebab(name)));
    duk_put_prop_string(ctx, -2, name);
  }
  DefineMethod(ctx, -1, "getPropertyValue", ComputedPropertyValue, 1);
  return 1;
}

}  // namespace

// Builds the style prototype (one accessor per kStyleNames entry with its index as magic, plus
// cssText, a read-only length and three methods) and stores it in the stash as protoStyle. It then
// reads protoElement from the stash, so that prototype has to be stored before this runs.
void SetUpStyle(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_push_object(ctx);
  duk_idx_t p = duk_get_top_index(ctx);
  int count = static_cast<int>(sizeof(kStyleNames) / sizeof(kStyleNames[0]));
  for (int i = 0; i < count; ++i) DefineAccessor(ctx, p, kStyleNames[i], GetStyleProp, SetStyleProp, i);
  DefineAccessor(ctx, p, "cssText", GetCssText, SetCssText);
  DefineAccessor(ctx, p, "length", StyleLength, nullptr);
  DefineMethod(ctx, p, "setProperty", SetProperty, 3);
  DefineMethod(ctx, p, "getPropertyValue", GetPropertyValue, 1);
  DefineMethod(ctx, p, "removeProperty", RemoveProperty, 1);
  duk_put_prop_string(ctx, -2, "protoStyle");
  duk_get_prop_string(ctx, -1, "protoElement");
  DefineAccessor(ctx, -1, "style", ElementStyle, nullptr);
  duk_pop_2(ctx);
  duk_push_global_object(ctx);
  DefineMethod(ctx, -1, "getComputedStyle", GetComputedStyle, DUK_VARARGS);
  duk_pop(ctx);
}

}  // namespace wke::script
