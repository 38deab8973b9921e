// DOM events: listeners, handler properties and attributes (onclick=...),
// and dispatch through the capture, target and bubble phases.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/web_engine/script_internal.h"
#include "platform/web_engine/utf8.h"

namespace wke::script {
namespace {

// A boolean third argument is the capture flag alone, so it answers only for "capture". An options
// object is read by name, and anything else, including undefined, gives false.
bool ListenerFlag(duk_context* ctx, duk_idx_t options, const char* name) {
  if (duk_is_boolean(ctx, options)) return std::string_view(name) == "capture" && duk_get_boolean(ctx, options);
  if (!duk_is_object(ctx, options)) return false;
  duk_get_prop_string(ctx, options, name);
  bool v = duk_to_boolean(ctx, -1);
  duk_pop(ctx);
  return v;
}

// A call with no this, such as addEventListener(...) at global level, is taken to mean the global
// object.
void PushTarget(duk_context* ctx) {
  duk_push_this(ctx);
  if (duk_is_undefined(ctx, -1)) {
    duk_pop(ctx);
    duk_push_global_object(ctx);
  }
}

// The listener array of `type` on the target at `target`; pushes it.
void PushListenerArray(duk_context* ctx, duk_idx_t target, const std::string& type, bool create) {
  // Listeners live in a hidden ls object on the target, one array per type of {fn, capture, once}
  // entries. Exactly one value is pushed: the array, or undefined when create is false and none
  // exists yet, in which case nothing is added to the target.
  target = duk_normalize_index(ctx, target);
  if (!duk_get_prop_string(ctx, target, WKE_HIDDEN("ls"))) {
    duk_pop(ctx);
    if (!create) {
      duk_push_undefined(ctx);
      return;
    }
    duk_push_object(ctx);
    duk_dup(ctx, -1);
    duk_put_prop_string(ctx, target, WKE_HIDDEN("ls"));
  }
  PushString(ctx, type);
  // The lookup replaces the key, leaving the ls object at -2 and the array or undefined on top.
  if (!duk_get_prop(ctx, -2)) {
    duk_pop(ctx);
    if (!create) {
      duk_pop(ctx);
      duk_push_undefined(ctx);
      return;
    }
    duk_push_array(ctx);
    PushString(ctx, type);
    duk_dup(ctx, -2);
    duk_put_prop(ctx, -4);
  }
  duk_remove(ctx, -2);
}

duk_ret_t AddEventListener(duk_context* ctx) {
  // A listener that is neither callable nor an object is ignored without error; an object is kept
  // and called through handleEvent at dispatch.
  if (!duk_is_callable(ctx, 1) && !duk_is_object(ctx, 1)) return 0;
  std::string type = GetString(ctx, 0);
  bool capture = ListenerFlag(ctx, 2, "capture");
  bool once = ListenerFlag(ctx, 2, "once");
  PushTarget(ctx);
  duk_idx_t target = duk_get_top_index(ctx);
  PushListenerArray(ctx, target, type, true);
  duk_idx_t list = duk_get_top_index(ctx);
  duk_size_t n = duk_get_length(ctx, list);
  // The same fn with the same capture flag is registered once. once takes no part in the match, so
  // a second add that differs only in once changes nothing.
  for (duk_size_t i = 0; i < n; ++i) {
    duk_get_prop_index(ctx, list, static_cast<duk_uarridx_t>(i));
    duk_get_prop_string(ctx, -1, "fn");
    duk_get_prop_string(ctx, -2, "capture");
    bool same = duk_strict_equals(ctx, -2, 1) && duk_to_boolean(ctx, -1) == capture;
    duk_pop_3(ctx);
    if (same) return 0;
  }
  duk_push_object(ctx);
  duk_dup(ctx, 1);
  duk_put_prop_string(ctx, -2, "fn");
  duk_push_boolean(ctx, capture);
  duk_put_prop_string(ctx, -2, "capture");
  duk_push_boolean(ctx, once);
  duk_put_prop_string(ctx, -2, "once");
  // Appended at index n, so listeners run in the order they were added.
  duk_put_prop_index(ctx, list, static_cast<duk_uarridx_t>(n));
  Ctx(ctx).NoteListener(type, 1);
  return 0;
}

// Expects index < length; e.g. removing index 1 from [a, b, c] copies c to index 1, and setting
// length to 2 drops the last element.
void RemoveAt(duk_context* ctx, duk_idx_t list, duk_size_t index) {
  // Arrays have no splice from C: shift the tail down.
  duk_size_t n = duk_get_length(ctx, list);
  for (duk_size_t i = index; i + 1 < n; ++i) {
    duk_get_prop_index(ctx, list, static_cast<duk_uarridx_t>(i + 1));
    duk_put_prop_index(ctx, list, static_cast<duk_uarridx_t>(i));
  }
  duk_push_uint(ctx, static_cast<duk_uint_t>(n - 1));
  duk_put_prop_string(ctx, list, "length");
}

// Removes only the first entry matching fn and capture; a missing list or no match does nothing.
duk_ret_t RemoveEventListener(duk_context* ctx) {
  std::string type = GetString(ctx, 0);
  bool capture = ListenerFlag(ctx, 2, "capture");
  PushTarget(ctx);
  PushListenerArray(ctx, -1, type, false);
  if (duk_is_undefined(ctx, -1)) return 0;
  duk_idx_t list = duk_get_top_index(ctx);
  duk_size_t n = duk_get_length(ctx, list);
  for (duk_size_t i = 0; i < n; ++i) {
    duk_get_prop_index(ctx, list, static_cast<duk_uarridx_t>(i));
    duk_get_prop_string(ctx, -1, "fn");
    duk_get_prop_string(ctx, -2, "capture");
    bool same = duk_strict_equals(ctx, -2, 1) && duk_to_boolean(ctx, -1) == capture;
    duk_pop_3(ctx);
    if (same) {
      RemoveAt(ctx, list, i);
      Ctx(ctx).NoteListener(type, -1);
      return 0;
    }
  }
  return 0;
}

// A property that is not there reads as false.
bool GetFlag(duk_context* ctx, duk_idx_t obj, const char* name) {
  duk_get_prop_string(ctx, obj, name);
  bool v = duk_to_boolean(ctx, -1);
  duk_pop(ctx);
  return v;
}

// Non-cancelable events ignore the call.
duk_ret_t PreventDefault(duk_context* ctx) {
  duk_push_this(ctx);
  if (GetFlag(ctx, -1, "cancelable")) {
    duk_push_true(ctx);
    duk_put_prop_string(ctx, -2, "defaultPrevented");
    duk_push_false(ctx);
    duk_put_prop_string(ctx, -2, "returnValue");
  }
  return 0;
}

// The hidden stop flag ends the walk between nodes in Dispatch. stopNow, set only for
// stopImmediatePropagation (magic 1), also skips the remaining listeners on the current node in
// CallListeners.
duk_ret_t StopPropagation(duk_context* ctx) {
  duk_push_this(ctx);
  duk_push_true(ctx);
  duk_put_prop_string(ctx, -2, WKE_HIDDEN("stop"));
  if (duk_get_current_magic(ctx) == 1) {
    duk_push_true(ctx);
    duk_put_prop_string(ctx, -2, WKE_HIDDEN("stopNow"));
  }
  duk_push_true(ctx);
  duk_put_prop_string(ctx, -2, "cancelBubble");
  return 0;
}

}  // namespace

// Builds the event object that listeners receive. x, y, offset and screen coordinates all repeat
// clientX and clientY, and metaKey is always false. which is keyCode when that is set, else button
// + 1, e.g. 1 for a left-button click.
void PushEventObject(duk_context* ctx, const EventInit& e) {
  duk_push_object(ctx);
  PushPrototype(ctx, "protoEvent");
  duk_set_prototype(ctx, -2);
  auto num = [&](const char* name, double v) {
    duk_push_number(ctx, v);
    duk_put_prop_string(ctx, -2, name);
  };
  auto flag = [&](const char* name, bool v) {
    duk_push_boolean(ctx, v);
    duk_put_prop_string(ctx, -2, name);
  };
  PushString(ctx, e.type);
  duk_put_prop_string(ctx, -2, "type");
  flag("bubbles", e.bubbles);
  flag("cancelable", e.cancelable);
  flag("defaultPrevented", false);
  flag("returnValue", true);
  flag("isTrusted", true);
  num("timeStamp", static_cast<double>(GetTickCount64()));
  num("clientX", e.clientX);
  num("clientY", e.clientY);
  num("pageX", e.pageX);
  num("pageY", e.pageY);
  num("x", e.clientX);
  num("y", e.clientY);
  num("offsetX", e.clientX);
  num("offsetY", e.clientY);
  num("screenX", e.clientX);
  num("screenY", e.clientY);
  num("button", e.button);
  num("buttons", e.buttons);
  num("which", e.keyCode ? e.keyCode : e.button + 1);
  num("keyCode", e.keyCode);
  num("charCode", e.charCode);
  num("detail", e.detail);
  flag("ctrlKey", e.ctrlKey);
  flag("shiftKey", e.shiftKey);
  flag("altKey", e.altKey);
  flag("metaKey", false);
  // key is set only for a character, encoded from the code point in charCode.
  if (e.charCode) {
    std::string key;
    AppendUtf8(key, static_cast<char32_t>(e.charCode));
    PushString(ctx, key);
    duk_put_prop_string(ctx, -2, "key");
  }
  PushNode(ctx, e.relatedTarget);
  duk_put_prop_string(ctx, -2, "relatedTarget");
}

namespace {

// Compiles an attribute handler ("onclick" text) into a function.
bool PushAttributeHandler(duk_context* ctx, Node* node, const std::string& type) {
  // Runs only for elements that carry an on<type> attribute; the text is compiled again on every
  // dispatch.
  if (!node || !node->IsElement()) return false;
  const std::string* code = node->FindAttribute("on" + type);
  if (!code) return false;
  // Wrapped as a function expression with an event parameter, so compiling it as eval code and
  // calling it yields the function itself. The newline keeps a line comment at the end of the
  // attribute from swallowing the closing brace.
  std::string source = "(function(event){" + *code + "\n})";
  std::string cesu = Utf8ToCesu8(source);
  duk_push_lstring(ctx, cesu.data(), cesu.size());
  duk_push_string(ctx, "on");
  // Syntax and runtime errors are reported against the page URL, and the error is popped.
  if (duk_pcompile(ctx, DUK_COMPILE_EVAL) != 0 || duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS) {
    Ctx(ctx).ReportError(-1, Ctx(ctx).host().Url());
    duk_pop(ctx);
    return false;
  }
  return duk_is_function(ctx, -1);
}

// Calls the function at -1 with this = target, the event as argument;
// pops it. Returns false when it returned false (handlers cancel so).
bool CallHandler(duk_context* ctx, duk_idx_t target, duk_idx_t event, bool useHandleEvent) {
  // Expects the listener or handler on top, and always pops it along with whatever the call
  // leaves.
  if (useHandleEvent && !duk_is_callable(ctx, -1)) {
    // A listener object: its handleEvent, called on the object.
    if (!duk_is_object(ctx, -1)) {
      duk_pop(ctx);
      return true;
    }
    duk_get_prop_string(ctx, -1, "handleEvent");
    if (!duk_is_callable(ctx, -1)) {
      duk_pop_2(ctx);
      return true;
    }
    // Reorders the stack to handleEvent, then the object as this, then the event.
    duk_swap_top(ctx, -2);
    duk_dup(ctx, event);
    bool ok = duk_pcall_method(ctx, 1) == DUK_EXEC_SUCCESS;
    if (!ok) Ctx(ctx).ReportError(-1, Ctx(ctx).host().Url());
    duk_pop(ctx);
    // A listener object's return value is not examined, so it never cancels.
    return true;
  }
  duk_dup(ctx, target);
  duk_dup(ctx, event);
  if (duk_pcall_method(ctx, 1) != DUK_EXEC_SUCCESS) {
    Ctx(ctx).ReportError(-1, Ctx(ctx).host().Url());
    duk_pop(ctx);
    return true;
  }
  // Only a strict false cancels; undefined, 0 or a throw do not.
  bool result = !(duk_is_boolean(ctx, -1) && !duk_get_boolean(ctx, -1));
  duk_pop(ctx);
  return result;
}

duk_ret_t DispatchEventMethod(duk_context* ctx) {
  Node* node = ThisNode(ctx);
  // Only type, bubbles and cancelable are read from the script's object. Listeners receive a new
  // event built by PushEventObject, so other fields and flags already set on it do not carry over.
  // Without a node the event goes to the window alone.
  if (!duk_is_object(ctx, 0)) return duk_error(ctx, DUK_ERR_TYPE_ERROR, "dispatchEvent: not an event");
  EventInit init;
  duk_get_prop_string(ctx, 0, "type");
  init.type = GetString(ctx, -1);
  duk_pop(ctx);
  init.bubbles = GetFlag(ctx, 0, "bubbles");
  init.cancelable = GetFlag(ctx, 0, "cancelable");
  bool prevented = node ? Ctx(ctx).Dispatch(node, init) : Ctx(ctx).DispatchToWindow(init);
  // Gives false when a listener prevented the default.
  duk_push_boolean(ctx, !prevented);
  return 1;
}

void CopyEventInit(duk_context* ctx) {
  // new Event(type, {bubbles, cancelable, detail}) -> [this] is filled.
  duk_push_this(ctx);
  PushPrototype(ctx, "protoEvent");
  duk_set_prototype(ctx, -2);
  duk_dup(ctx, 0);
  duk_to_string(ctx, -1);
  duk_put_prop_string(ctx, -2, "type");
  // Both flags default to false when no init object is given, whereas events from the host come
  // from EventInit, whose defaults are true.
  bool bubbles = false, cancelable = false;
  if (duk_is_object(ctx, 1)) {
    bubbles = GetFlag(ctx, 1, "bubbles");
    cancelable = GetFlag(ctx, 1, "cancelable");
    duk_get_prop_string(ctx, 1, "detail");
    duk_put_prop_string(ctx, -2, "detail");
  }
  duk_push_boolean(ctx, bubbles);
  duk_put_prop_string(ctx, -2, "bubbles");
  duk_push_boolean(ctx, cancelable);
  duk_put_prop_string(ctx, -2, "cancelable");
  duk_push_false(ctx);
  duk_put_prop_string(ctx, -2, "defaultPrevented");
}

// Every event constructor registered in SetUpEvents is this one function, so CustomEvent,
// MouseEvent and the rest make the same plain event. Returning 0 makes the filled this the result.
duk_ret_t EventConstructor(duk_context* ctx) {
  if (!duk_is_constructor_call(ctx)) return duk_error(ctx, DUK_ERR_TYPE_ERROR, "use new");
  CopyEventInit(ctx);
  return 0;
}

// Also serves initMouseEvent and initCustomEvent, which use only the first three of their
// arguments.
duk_ret_t InitEvent(duk_context* ctx) {
  duk_push_this(ctx);
  duk_dup(ctx, 0);
  duk_to_string(ctx, -1);
  duk_put_prop_string(ctx, -2, "type");
  duk_push_boolean(ctx, duk_to_boolean(ctx, 1));
  duk_put_prop_string(ctx, -2, "bubbles");
  duk_push_boolean(ctx, duk_to_boolean(ctx, 2));
  duk_put_prop_string(ctx, -2, "cancelable");
  return 0;
}

// The argument is not read; the object has no type until initEvent sets one.
duk_ret_t CreateEvent(duk_context* ctx) {
  duk_push_object(ctx);
  PushPrototype(ctx, "protoEvent");
  duk_set_prototype(ctx, -2);
  duk_push_false(ctx);
  duk_put_prop_string(ctx, -2, "defaultPrevented");
  return 1;
}

}  // namespace

// Runs one target's share of a dispatch: phase 1 is capture, 2 is at the target and 3 is bubbling.
// The on<type> handler runs in phases 2 and 3 only, capture listeners in 1 and 2, and the others
// in 2 and 3. The stack ends as it started.
void CallListeners(duk_context* ctx, duk_idx_t target, duk_idx_t event, int phase, const std::string& type,
                   Node* node) {
  target = duk_normalize_index(ctx, target);
  event = duk_normalize_index(ctx, event);
  duk_dup(ctx, target);
  duk_put_prop_string(ctx, event, "currentTarget");
  duk_push_int(ctx, phase);
  duk_put_prop_string(ctx, event, "eventPhase");
  if (phase != 1) {
    // The handler: a property on<type>, else the attribute.
    std::string prop = "on" + type;
    duk_get_prop_lstring(ctx, target, prop.data(), prop.size());
    bool have = duk_is_callable(ctx, -1);
    if (!have) {
      duk_pop(ctx);
      Node* attributeHolder = node;
      // For the window (no node), these types fall back to the body's attribute, e.g. <body
      // onload=...>.
      if (!node && (type == "load" || type == "unload" || type == "resize" || type == "scroll"))
        attributeHolder = Ctx(ctx).document().body();
      have = PushAttributeHandler(ctx, attributeHolder, type);
    }
    // A handler returning false marks the event prevented whether or not it is cancelable.
    if (have && !CallHandler(ctx, target, event, false)) {
      duk_push_true(ctx);
      duk_put_prop_string(ctx, event, "defaultPrevented");
    }
  }
  PushListenerArray(ctx, target, type, false);
  if (duk_is_undefined(ctx, -1)) {
    duk_pop(ctx);
    return;
  }
  duk_idx_t list = duk_get_top_index(ctx);
  // Listeners added while dispatching wait for the next event.
  duk_size_t n = duk_get_length(ctx, list);
  // Because the loop runs over this copy, a listener removed during the dispatch still runs this
  // time.
  duk_push_array(ctx);
  duk_idx_t snapshot = duk_get_top_index(ctx);
  for (duk_size_t i = 0; i < n; ++i) {
    duk_get_prop_index(ctx, list, static_cast<duk_uarridx_t>(i));
    duk_put_prop_index(ctx, snapshot, static_cast<duk_uarridx_t>(i));
  }
  for (duk_size_t i = 0; i < n; ++i) {
    duk_get_prop_index(ctx, snapshot, static_cast<duk_uarridx_t>(i));
    duk_idx_t entry = duk_get_top_index(ctx);
    bool capture = GetFlag(ctx, entry, "capture");
    if ((phase == 1 && !capture) || (phase == 3 && capture)) {
      duk_pop(ctx);
      continue;
    }
    // A once entry is taken out of the live list by identity before its call, so a nested dispatch
    // of the same type from inside it cannot run it again.
    if (GetFlag(ctx, entry, "once")) {
      duk_size_t m = duk_get_length(ctx, list);
      for (duk_size_t k = 0; k < m; ++k) {
        duk_get_prop_index(ctx, list, static_cast<duk_uarridx_t>(k));
        bool same = duk_strict_equals(ctx, -1, entry);
        duk_pop(ctx);
        if (same) {
          RemoveAt(ctx, list, k);
          Ctx(ctx).NoteListener(type, -1);
          break;
        }
      }
    }
    duk_get_prop_string(ctx, entry, "fn");
    CallHandler(ctx, target, event, true);
    duk_pop(ctx);  // entry
    // stopNow ends only this target's remaining listeners; the stop flag is left to Dispatch.
    if (GetFlag(ctx, event, WKE_HIDDEN("stopNow"))) break;
  }
  duk_pop_2(ctx);  // snapshot, list
}

// The protoNode and protoElement stash entries and the global document must already exist; this
// adds methods to them rather than creating them.
void SetUpEvents(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_push_object(ctx);
  DefineMethod(ctx, -1, "preventDefault", PreventDefault, 0);
  DefineMethod(ctx, -1, "stopPropagation", StopPropagation, 0, 0);
  DefineMethod(ctx, -1, "stopImmediatePropagation", StopPropagation, 0, 1);
  DefineMethod(ctx, -1, "initEvent", InitEvent, 3);
  DefineMethod(ctx, -1, "initMouseEvent", InitEvent, DUK_VARARGS);
  DefineMethod(ctx, -1, "initCustomEvent", InitEvent, DUK_VARARGS);
  duk_put_prop_string(ctx, -2, "protoEvent");
  // The same three methods go onto both node prototypes, the global object and document.
  for (const char* proto : {"protoNode", "protoElement"}) {
    duk_get_prop_string(ctx, -1, proto);
    DefineMethod(ctx, -1, "addEventListener", AddEventListener, 3);
    DefineMethod(ctx, -1, "removeEventListener", RemoveEventListener, 3);
    DefineMethod(ctx, -1, "dispatchEvent", DispatchEventMethod, 1);
    duk_pop(ctx);
  }
  duk_pop(ctx);
  duk_push_global_object(ctx);
  DefineMethod(ctx, -1, "addEventListener", AddEventListener, 3);
  DefineMethod(ctx, -1, "removeEventListener", RemoveEventListener, 3);
  DefineMethod(ctx, -1, "dispatchEvent", DispatchEventMethod, 1);
  for (const char* name : {"Event", "CustomEvent", "MouseEvent", "KeyboardEvent", "UIEvent"}) {
    duk_push_c_function(ctx, EventConstructor, 2);
    duk_put_prop_string(ctx, -2, name);
  }
  duk_get_prop_string(ctx, -1, "document");
  DefineMethod(ctx, -1, "addEventListener", AddEventListener, 3);
  DefineMethod(ctx, -1, "removeEventListener", RemoveEventListener, 3);
  DefineMethod(ctx, -1, "dispatchEvent", DispatchEventMethod, 1);
  DefineMethod(ctx, -1, "createEvent", CreateEvent, 1);
  duk_pop_2(ctx);
}

}  // namespace wke::script

namespace wke {

namespace {

// Reads the hidden flag that stopPropagation sets; Dispatch checks it before each node.
bool Stopped(duk_context* ctx, duk_idx_t event) {
  duk_get_prop_string(ctx, event, WKE_HIDDEN("stop"));
  bool v = duk_to_boolean(ctx, -1);
  duk_pop(ctx);
  return v;
}

}  // namespace

// Returns whether the default was prevented; false when there is no heap, no target, or a C++
// exception leaves the dispatch. The path is collected as node ids, from the target up to its
// topmost ancestor, before any script runs.
bool ScriptContext::Dispatch(Node* target, const EventInit& init) {
  if (!ctx_ || !target) return false;
  bool prevented = false;
  try {
    Entry entry(*this);
    std::vector<uint32_t> path;
    for (Node* n = target; n; n = n->parent()) path.push_back(n->id());
    // Only a path ending at the document root counts as connected, and only then does the window
    // take part.
    bool connected = document_.NodeById(path.back()) == document_.root();
    script::Protected(ctx_, [&](duk_context* c) {
      script::PushEventObject(c, init);
      duk_idx_t ev = duk_get_top_index(c);
      script::PushNode(c, target);
      duk_dup(c, -1);
      duk_put_prop_string(c, ev, "target");
      duk_put_prop_string(c, ev, "srcElement");
      // Handlers may drop nodes of the path: they are looked up again.
      auto callAt = [&](size_t i, int phase) {
        Node* n = document_.NodeById(path[i]);
        if (!n) return;
        script::PushNode(c, n);
        script::CallListeners(c, -1, ev, phase, init.type, n);
        duk_pop(c);
      };
      auto callWindow = [&](int phase) {
        duk_push_global_object(c);
        script::CallListeners(c, -1, ev, phase, init.type, nullptr);
        duk_pop(c);
      };
      if (connected) callWindow(1);
      // Capture runs from the outermost ancestor down to the parent. E.g. for path [button, div,
      // body, html, root], capture visits root, html, body and div, the target phase visits the
      // button, and bubbling visits div up to root and then the window.
      for (size_t i = path.size(); i-- > 1 && !Stopped(c, ev);) callAt(i, 1);
      if (!Stopped(c, ev)) callAt(0, 2);
      if (init.bubbles) {
        for (size_t i = 1; i < path.size() && !Stopped(c, ev); ++i) callAt(i, 3);
        if (connected && !Stopped(c, ev)) callWindow(3);
      }
      duk_get_prop_string(c, ev, "defaultPrevented");
      prevented = duk_to_boolean(c, -1);
      // Pops the boolean and the event object.
      duk_pop_2(c);
    });
  } catch (const std::exception&) {
  }
  return prevented;
}

// Only the target phase runs, on the global object, so capture and non-capture listeners both run
// there.
bool ScriptContext::DispatchToWindow(const EventInit& init) {
  if (!ctx_) return false;
  bool prevented = false;
  try {
    Entry entry(*this);
    script::Protected(ctx_, [&](duk_context* c) {
      script::PushEventObject(c, init);
      duk_idx_t ev = duk_get_top_index(c);
      duk_push_global_object(c);
      duk_dup(c, -1);
      duk_put_prop_string(c, ev, "target");
      script::CallListeners(c, -1, ev, 2, init.type, nullptr);
      duk_get_prop_string(c, ev, "defaultPrevented");
      prevented = duk_to_boolean(c, -1);
      // Pops the boolean, the global object and the event.
      duk_pop_3(c);
    });
  } catch (const std::exception&) {
  }
  return prevented;
}

}  // namespace wke
