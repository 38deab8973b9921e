#pragma once
// Shared by the script binding files: hidden property names, wrappers of
// nodes, and small helpers over the Duktape stack.
#include <duktape.h>

#include <string>
#include <type_traits>

#include "platform/web_engine/script_engine.h"

namespace wke::script {

// Hidden properties (Duktape hides keys starting with 0xFF from scripts).
#define WKE_HIDDEN(name) "\xFF" name

// Runs `f(ctx)` under a Duktape catch point: an error raised inside (out
// of memory, a bad value) ends `f` and gives false instead of escaping to
// a place where Duktape cannot catch it.
template <typename F>
bool Protected(duk_context* ctx, F&& f) {
  using Fn = std::remove_reference_t<F>;
  duk_safe_call_function run = [](duk_context* c, void* u) -> duk_ret_t {
    (*static_cast<Fn*>(u))(c);
    return 0;
  };
  bool ok = duk_safe_call(ctx, run, const_cast<void*>(static_cast<const void*>(&f)), 0, 1) == DUK_EXEC_SUCCESS;
  duk_pop(ctx);
  return ok;
}

// The ScriptContext of a heap (kept in the global stash).
ScriptContext& Ctx(duk_context* ctx);

// The wrapper object of a node (made once, then the same object), or null
// for no node.
void PushNode(duk_context* ctx, Node* node);
// The node behind the value at `index` (or `this` with DUK_INVALID_INDEX);
// none when it is not a wrapper or the node is gone.
Node* GetNode(duk_context* ctx, duk_idx_t index);
Node* ThisNode(duk_context* ctx);
// Pushes an array of node wrappers.
void PushNodeList(duk_context* ctx, const std::vector<Node*>& nodes);

// Strings between Duktape (CESU-8) and the engine (UTF-8).
std::string GetString(duk_context* ctx, duk_idx_t index);  // ToString of any value, safe
void PushString(duk_context* ctx, std::string_view utf8);

// Defines an accessor property on the object at `obj` (getter and setter
// may be null); `magic` goes to both functions.
void DefineAccessor(duk_context* ctx, duk_idx_t obj, const char* name, duk_c_function getter,
                    duk_c_function setter, int magic = 0);
void DefineMethod(duk_context* ctx, duk_idx_t obj, const char* name, duk_c_function fn, duk_idx_t nargs,
                  int magic = 0);

// Set-up steps of the heap (each file adds its part).
void SetUpDom(duk_context* ctx);
void SetUpEvents(duk_context* ctx);
void SetUpWindow(duk_context* ctx);
void SetUpStyle(duk_context* ctx);

// Pushes the prototype stored in the stash under `name`.
void PushPrototype(duk_context* ctx, const char* name);

void DropTimerFor(duk_context* ctx, int id);
void PushEventObject(duk_context* ctx, const EventInit& init);

// Runs the listeners and handler of one node (or the window) for an event
// object at `eventIndex`.
void CallListeners(duk_context* ctx, duk_idx_t targetIndex, duk_idx_t eventIndex, int phase,
                   const std::string& type, Node* node);

}  // namespace wke::script
