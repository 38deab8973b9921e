/*
 * Runs a page's scripts on a Duktape heap that this context owns. Memory is charged through Alloc,
 * Realloc and Free against kMemoryLimit, and time is watched through Entry and Pause against a
 * per-entry deadline and a shared per-load deadline. Script values reach the exports as 64-bit
 * jsValue handles: small values are packed into the handle itself, and others are kept in a
 * 4096-slot ring in the global stash, checked by generation. Each entry point converts text to
 * CESU-8, runs under Entry and script::Protected, catches std::exception, and reports script
 * errors to the host as console messages. The script namespace helpers at the end give the binding
 * code string conversion, property definition and stash prototypes.
 */
#include "platform/web_engine/script_engine.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "platform/web_engine/script_cache.h"
#include "platform/web_engine/script_internal.h"
#include "platform/web_engine/utf8.h"

// Duktape calls this every so many instructions (its configuration in
// ScriptEngine.cmake points here); true stops the running script with a
// RangeError.
extern "C" int corvala_wke_script_timed_out(void* udata) {
  // A null context never reports a timeout; otherwise TimedOut decides, and it is false outside
  // any entry and while a Pause is active.
  auto* context = static_cast<wke::ScriptContext*>(udata);
  return context && context->TimedOut() ? 1 : 0;
}

namespace wke {
namespace {

// Size of the value ring: a stored handle stays readable until 4096 later stores have reused its
// slot.
constexpr uint32_t kSlots = 4096;

// jsValue layout: the tag in the top byte; int32 in the low word; stored
// values as slot (low word) and generation (bits 32-55).
enum Tag : uint64_t { kUndefined = 0, kNull = 1, kFalse = 2, kTrue = 3, kInt = 4, kRef = 5 };
// The tag sits in bits 56-63; e.g. the int -1 becomes tag 4 shifted up, with payload 0xFFFFFFFF.
constexpr int kTagShift = 56;

jsValue Make(Tag tag, uint64_t payload = 0) { return static_cast<jsValue>((uint64_t(tag) << kTagShift) | payload); }
Tag TagOf(jsValue v) { return static_cast<Tag>(static_cast<uint64_t>(v) >> kTagShift); }

// Shared by all contexts; each constructor takes a step of 0x10000, so contexts start their
// generation counters in different bands of the 24-bit range.
std::atomic<uint32_t> g_generationSeed{1};

// Placed in front of every block handed to Duktape, recording the requested size so Free and
// Realloc give back exactly what was charged to allocated_.
struct AllocHeader {
  size_t size;
  size_t pad;
};

// Milliseconds since boot, the clock for every deadline here.
uint64_t Now() { return GetTickCount64(); }

}  // namespace

// Returns null, which Duktape takes as an allocation failure, for any block that would push the
// heap's running total over kMemoryLimit; the first test rejects a single oversized request before
// the sum is formed.
void* ScriptContext::Alloc(void* udata, size_t size) {
  auto* self = static_cast<ScriptContext*>(udata);
  if (size > kMemoryLimit || self->allocated_ + size > kMemoryLimit) return nullptr;
  auto* h = static_cast<AllocHeader*>(std::malloc(sizeof(AllocHeader) + size));
  if (!h) return nullptr;
  h->size = size;
  self->allocated_ += size;
  return h + 1;
}

// Follows realloc's rules for a null pointer and a zero size. Only a growing block is checked
// against the cap, so shrinking always reaches std::realloc; on failure the old block and the
// total stay as they were.
void* ScriptContext::Realloc(void* udata, void* ptr, size_t size) {
  auto* self = static_cast<ScriptContext*>(udata);
  if (!ptr) return Alloc(udata, size);
  AllocHeader* h = static_cast<AllocHeader*>(ptr) - 1;
  if (size == 0) {
    Free(udata, ptr);
    return nullptr;
  }
  if (size > h->size && (size > kMemoryLimit || self->allocated_ - h->size + size > kMemoryLimit)) return nullptr;
  size_t old = h->size;
  auto* n = static_cast<AllocHeader*>(std::realloc(h, sizeof(AllocHeader) + size));
  if (!n) return nullptr;
  n->size = size;
  self->allocated_ = self->allocated_ - old + size;
  return n + 1;
}

void ScriptContext::Free(void* udata, void* ptr) {
  if (!ptr) return;
  auto* self = static_cast<ScriptContext*>(udata);
  AllocHeader* h = static_cast<AllocHeader*>(ptr) - 1;
  self->allocated_ -= h->size;
  std::free(h);
}

void ScriptContext::Fatal(void*, const char* message) {
  // Unrecoverable inside Duktape: leave by an exception (the exports catch
  // it) rather than ending the host process.
  throw std::runtime_error(message ? message : "script engine failure");
}

ScriptContext::ScriptContext(ScriptHost& host, Document& document, jsExecState state)
    : host_(host), document_(document), state_(state) {
  // Keeps 24 bits, the width the handle leaves for the generation.
  generation_ = g_generationSeed.fetch_add(0x10000) & 0xFFFFFF;
  // 0xFFFFFFFF never equals a 24-bit generation, so a handle naming a slot that was never stored
  // to reads as undefined.
  slotGeneration_.assign(kSlots, 0xFFFFFFFF);
  // The context itself is the user data of the allocation and fatal callbacks, which is how Alloc
  // and the others reach allocated_.
  ctx_ = duk_create_heap(&ScriptContext::Alloc, &ScriptContext::Realloc, &ScriptContext::Free, this,
                         &ScriptContext::Fatal);
  if (!ctx_) return;
  bool ok = false;
  try {
    // Setup runs under an Entry like any other entry, so the timeout hook sees a running context
    // with a deadline during setup.
    Entry entry(*this);
    ok = script::Protected(ctx_, [this](duk_context* c) {
      // The stash keeps the back pointer that script::Ctx reads and the values array that StoreTop
      // and PushValue index by slot.
      duk_push_global_stash(c);
      duk_push_pointer(c, this);
      duk_put_prop_string(c, -2, "context");
      duk_push_array(c);
      duk_put_prop_string(c, -2, "values");
      duk_pop(c);
      SetUpGlobals();
    });
  } catch (const std::exception&) {
    ok = false;
  }
  // A failed setup leaves no heap at all: ctx_ stays null, ok() is false and every later call
  // returns early.
  if (!ok) {
    duk_destroy_heap(ctx_);
    ctx_ = nullptr;
  }
}

ScriptContext::~ScriptContext() {
  if (ctx_) {
    // Destroying the heap can reach Fatal, and its exception must not leave a destructor.
    try {
      duk_destroy_heap(ctx_);
    } catch (const std::exception&) {
    }
  }
}

// SetUpEvents adds methods to the protoNode and protoElement stash entries and to the global
// document, so whatever defines those has to run before it.
void ScriptContext::SetUpGlobals() {
  script::SetUpDom(ctx_);
  script::SetUpStyle(ctx_);
  script::SetUpEvents(ctx_);
  script::SetUpWindow(ctx_);
}

// The load's shared limit counts from here; EndLoad clears it back to 0.
void ScriptContext::BeginLoad() { loadDeadline_ = Now() + timeoutMs_; }

// Outside any Entry, and during a Pause, the clock never stops a script.
bool ScriptContext::TimedOut() const { return running_ > 0 && !suspended_ && Now() > deadline_; }

// Only the outermost entry, or one made from inside a native call, sets a new deadline; nested
// entries, such as an event fired by a running script, keep the outer deadline. Example with
// timeoutMs_ 5000: the slice is max(200, 20) = 200. With the load limit 3000 ms ahead the deadline
// becomes now+3000; with it already passed, now+200.
ScriptContext::Entry::Entry(ScriptContext& c) : c_(c), savedDeadline_(c.deadline_), savedSuspended_(c.suspended_) {
  if (c_.running_ == 0 || c_.suspended_) {
    c_.deadline_ = Now() + c_.timeoutMs_;
    if (c_.loadDeadline_ != 0) {
      // A spent load limit still leaves each later script a short slice,
      // so that one endless script does not keep the page's other
      // scripts from running at all.
      uint64_t now = Now();
      uint64_t slice = std::max<uint64_t>(c_.timeoutMs_ / 25, 20);
      c_.deadline_ = std::min(c_.deadline_, std::max(c_.loadDeadline_, now + slice));
    }
    c_.suspended_ = false;
  }
  ++c_.running_;
}

// Restores the deadline and pause flag the entry found, so an inner entry made during a Pause
// hands the native call its frozen state back.
ScriptContext::Entry::~Entry() {
  --c_.running_;
  c_.deadline_ = savedDeadline_;
  c_.suspended_ = savedSuspended_;
}

// Records the time left so the deadline can be rebuilt from it afterwards; e.g. 1200 ms left
// before a ten-second alert is still 1200 ms after it.
ScriptContext::Pause::Pause(ScriptContext& c) : c_(c), savedSuspended_(c.suspended_) {
  uint64_t now = Now();
  remaining_ = c_.deadline_ > now ? c_.deadline_ - now : 0;
  started_ = now;
  c_.suspended_ = true;
}

ScriptContext::Pause::~Pause() {
  // Time in a native call (a modal box) counts against neither limit.
  uint64_t paused = Now() - started_;
  if (c_.loadDeadline_ != 0) c_.loadDeadline_ += paused;
  // Rebuilt from the saved remainder rather than kept as the old deadline, which the paused time
  // would otherwise have used up.
  c_.deadline_ = Now() + remaining_;
  c_.suspended_ = savedSuspended_;
}

namespace {

// One global function calling a native of the host.
duk_ret_t NativeTrampoline(duk_context* ctx) {
  // Reached when script calls a name registered by AddBinding; the host function pointer is read
  // back from the hidden property on the called function.
  ScriptContext& sc = script::Ctx(ctx);
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, WKE_HIDDEN("fn"));
  auto fn = reinterpret_cast<jsNativeFunction>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  if (!fn) return 0;
  // With DUK_VARARGS the stack holds exactly the caller's arguments, so its height is the count
  // that ParamCount and Param read from the back of nativeArgs; nested native calls push one count
  // each.
  sc.nativeArgs.push_back(duk_get_top(ctx));
  jsValue result = 0;
  {
    ScriptContext::Pause pause(sc);
    struct PopFrame {
      ScriptContext& sc;
      ~PopFrame() { sc.nativeArgs.pop_back(); }
    } pop{sc};
    result = fn(sc.state());
  }
  // The native's result handle becomes a script value again, or undefined if it is stale.
  sc.PushValue(result);
  return 1;
}

}  // namespace

void ScriptContext::AddBinding(const NativeBinding& binding) {
  // Ignored when there is no heap or the binding has no name or no function.
  if (!ctx_ || binding.name.empty() || !binding.function) return;
  std::string name = Utf8ToCesu8(SanitizeUtf8(binding.name));
  try {
    script::Protected(ctx_, [&](duk_context* c) {
      duk_push_global_object(c);
      duk_push_c_function(c, NativeTrampoline, DUK_VARARGS);
      duk_push_pointer(c, reinterpret_cast<void*>(binding.function));
      duk_put_prop_string(c, -2, WKE_HIDDEN("fn"));
      duk_push_string(c, "length");
      duk_push_uint(c, binding.argCount);
      // A function's length is read-only, so it is set to the declared argCount by a forced
      // definition.
      duk_def_prop(c, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
      duk_put_prop_lstring(c, -2, name.data(), name.size());
      duk_pop(c);
    });
  } catch (const std::exception&) {
  }
}

// The message is the value converted to a string (an Error gives its "Name: message" text), and
// the line comes from lineNumber when the value is an object. The value stays on the stack for the
// caller to pop.
void ScriptContext::ReportError(int index, const std::string& fallbackUrl) {
  duk_idx_t idx = duk_normalize_index(ctx_, index);
  std::string message = script::GetString(ctx_, idx);
  unsigned line = 0;
  std::string url = fallbackUrl;
  if (duk_is_object(ctx_, idx)) {
    if (duk_get_prop_string(ctx_, idx, "lineNumber")) line = static_cast<unsigned>(duk_get_uint(ctx_, -1));
    duk_pop(ctx_);
  }
  host_.ConsoleMessage(WKE_MESSAGE_LEVEL_ERROR, message, url, line);
}

namespace {

duk_ret_t CompileAndRun(duk_context* ctx, void* udata) {
  // Stack: source, name. Eval code gives its completion value.
  duk_compile(ctx, DUK_COMPILE_EVAL);
  duk_call(ctx, 0);
  (void)udata;
  return 1;
}

}  // namespace

// Returns undefined when there is no heap, when compiling or running fails (the error is reported
// under sourceName), or when a C++ exception leaves the heap.
jsValue ScriptContext::Evaluate(std::string_view utf8, const std::string& sourceName) {
  if (!ctx_) return Make(kUndefined);
  jsValue result = Make(kUndefined);
  std::string source = Utf8ToCesu8(SanitizeUtf8(utf8));
  try {
    Entry entry(*this);
    script::Protected(ctx_, [&](duk_context* c) {
      duk_push_lstring(c, source.data(), source.size());
      script::PushString(c, sourceName);
      // Two inputs and one result: on failure the result slot holds the error, which ReportError
      // reads before it is popped.
      if (duk_safe_call(c, CompileAndRun, nullptr, 2, 1) != DUK_EXEC_SUCCESS) {
        ReportError(-1, sourceName);
        duk_pop(c);
        return;
      }
      // StoreTop pops the completion value, leaving the stack as it was.
      result = StoreTop();
    });
  } catch (const std::exception&) {
  }
  return result;
}

namespace {

duk_ret_t DumpFunction(duk_context* ctx, void*) {
  duk_dump_function(ctx);
  return 1;
}

duk_ret_t LoadFunction(duk_context* ctx, void*) {
  duk_load_function(ctx);
  return 1;
}

// Pushes the function of a compiled form; false (nothing pushed) when
// the form does not load.
bool PushCompiled(duk_context* ctx, const std::string& compiled) {
  // The cached bytes are copied into a Duktape buffer, the input duk_load_function expects; a
  // corrupt form fails inside the protected call instead of throwing.
  void* data = duk_push_fixed_buffer(ctx, compiled.size());
  std::memcpy(data, compiled.data(), compiled.size());
  if (duk_safe_call(ctx, LoadFunction, nullptr, 1, 1) == DUK_EXEC_SUCCESS && duk_is_function(ctx, -1)) return true;
  duk_pop(ctx);
  return false;
}

// Keeps the compiled form of the function on the top of the stack.
void StoreCompiled(duk_context* ctx, ScriptCache& cache, const std::string& url, const std::string& source) {
  // Dumps a copy so the original function stays on the stack for the call; a failed dump only
  // means nothing is cached.
  duk_dup_top(ctx);
  if (duk_safe_call(ctx, DumpFunction, nullptr, 1, 1) == DUK_EXEC_SUCCESS) {
    duk_size_t size = 0;
    const char* data = static_cast<const char*>(duk_get_buffer_data(ctx, -1, &size));
    if (data && size > 0) cache.Store(url, source, std::string(data, size));
  }
  duk_pop(ctx);
}

}  // namespace

// The function comes from the cache when its entry for this url and source loads. Otherwise the
// source is compiled as program code and the result is offered to the cache. Program code keeps no
// completion value, and the call's result is popped.
void ScriptContext::RunScript(std::string_view utf8, const std::string& url, Node* element, ScriptCache* cache) {
  if (!ctx_) return;
  std::string source = Utf8ToCesu8(SanitizeUtf8(utf8));
  struct CurrentScriptScope {
    uint32_t& slot;
    uint32_t saved;
    ~CurrentScriptScope() { slot = saved; }
  } current{currentScript_, currentScript_};
  // Restored by current's destructor on every way out, so a script run from inside another leaves
  // the outer element current again.
  currentScript_ = element ? element->id() : 0;
  try {
    Entry entry(*this);
    script::Protected(ctx_, [&](duk_context* c) {
      std::shared_ptr<const std::string> compiled = cache ? cache->Find(url, source) : nullptr;
      if (!compiled || !PushCompiled(c, *compiled)) {
        duk_push_lstring(c, source.data(), source.size());
        script::PushString(c, url);
        if (duk_pcompile(c, 0) != 0) {
          ReportError(-1, url);
          duk_pop(c);
          return;
        }
        if (cache) StoreCompiled(c, *cache, url, source);
      }
      // Either the call's result or its error is on top here; both are popped.
      if (duk_pcall(c, 0) != DUK_EXEC_SUCCESS) ReportError(-1, url);
      duk_pop(c);
    });
  } catch (const std::exception&) {
  }
}

// Stale handles, whose slot has since been reused, and unknown tags push undefined.
void ScriptContext::PushValue(jsValue v) {
  switch (TagOf(v)) {
    case kNull: duk_push_null(ctx_); return;
    case kFalse: duk_push_false(ctx_); return;
    case kTrue: duk_push_true(ctx_); return;
    case kInt: duk_push_int(ctx_, static_cast<int32_t>(static_cast<uint32_t>(v))); return;
    case kRef: {
      // E.g. a handle with low word 17 and generation 0x10005 reads values[17] only if
      // slotGeneration_[17] is still 0x10005.
      uint32_t slot = static_cast<uint32_t>(v) % kSlots;
      uint32_t gen = static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32) & 0xFFFFFF;
      if (slotGeneration_[slot] != gen) break;
      duk_push_global_stash(ctx_);
      duk_get_prop_string(ctx_, -1, "values");
      duk_get_prop_index(ctx_, -1, slot);
      duk_remove(ctx_, -2);
      duk_remove(ctx_, -2);
      return;
    }
    default: break;
  }
  duk_push_undefined(ctx_);
}

// undefined, null, booleans and integral numbers in int32 range fit in the handle and take no
// slot. -0 is left out so it keeps its sign, and so are 2.5 and NaN; those, like strings and
// objects, go to the ring.
jsValue ScriptContext::StoreTop() {
  if (duk_is_undefined(ctx_, -1)) {
    duk_pop(ctx_);
    return Make(kUndefined);
  }
  if (duk_is_null(ctx_, -1)) {
    duk_pop(ctx_);
    return Make(kNull);
  }
  if (duk_is_boolean(ctx_, -1)) {
    bool b = duk_get_boolean(ctx_, -1);
    duk_pop(ctx_);
    return Make(b ? kTrue : kFalse);
  }
  if (duk_is_number(ctx_, -1)) {
    double d = duk_get_number(ctx_, -1);
    if (d >= -2147483648.0 && d <= 2147483647.0 && std::floor(d) == d && !(d == 0 && std::signbit(d))) {
      duk_pop(ctx_);
      return Make(kInt, static_cast<uint32_t>(static_cast<int32_t>(d)));
    }
  }
  // Slots are handed out round-robin, and each store bumps the generation, so the older handle of
  // a reused slot no longer matches.
  uint32_t slot = nextSlot_;
  nextSlot_ = (nextSlot_ + 1) % kSlots;
  generation_ = (generation_ + 1) & 0xFFFFFF;
  slotGeneration_[slot] = generation_;
  duk_push_global_stash(ctx_);
  duk_get_prop_string(ctx_, -1, "values");
  // With the stash and the array pushed, the value to store sits at -3; pop_3 drops all three.
  duk_dup(ctx_, -3);
  duk_put_prop_index(ctx_, -2, slot);
  duk_pop_3(ctx_);
  return Make(kRef, (uint64_t(generation_) << 32) | slot);
}

// Zero outside native calls.
int ScriptContext::ParamCount() const { return nativeArgs.empty() ? 0 : nativeArgs.back(); }

// Out-of-range indexes and calls made outside a native give undefined, as a missing argument
// would.
jsValue ScriptContext::Param(int index) {
  if (!ctx_ || nativeArgs.empty() || index < 0 || index >= nativeArgs.back()) return Make(kUndefined);
  // Runs inside the native's own call frame, where its arguments are at
  // the bottom of the stack; a catch point would hide them.
  duk_dup(ctx_, index);
  return StoreTop();
}

// Packed tags are answered without touching the heap; ref handles are looked up, and a stale one
// counts as undefined.
int ScriptContext::TypeOf(jsValue v) {
  switch (TagOf(v)) {
    case kUndefined: return JSTYPE_UNDEFINED;
    case kNull: return JSTYPE_NULL;
    case kFalse:
    case kTrue: return JSTYPE_BOOLEAN;
    case kInt: return JSTYPE_NUMBER;
    default: break;
  }
  if (!ctx_) return JSTYPE_UNDEFINED;
  int type = JSTYPE_UNDEFINED;
  try {
    script::Protected(ctx_, [&](duk_context* c) {
      PushValue(v);
      switch (duk_get_type(c, -1)) {
        case DUK_TYPE_NUMBER: type = JSTYPE_NUMBER; break;
        case DUK_TYPE_STRING: type = JSTYPE_STRING; break;
        case DUK_TYPE_BOOLEAN: type = JSTYPE_BOOLEAN; break;
        case DUK_TYPE_NULL: type = JSTYPE_NULL; break;
        case DUK_TYPE_OBJECT: type = duk_is_function(c, -1) ? JSTYPE_FUNCTION : JSTYPE_OBJECT; break;
        default: type = JSTYPE_UNDEFINED; break;
      }
      duk_pop(c);
    });
  } catch (const std::exception&) {
  }
  return type;
}

namespace {
duk_ret_t ToNumberSafe(duk_context* ctx, void*) {
  duk_to_number(ctx, -1);
  return 1;
}
}  // namespace

// Packed values convert directly. For ref values the conversion runs under an Entry and a
// protected call because valueOf or toString may run script code; a throw leaves the result 0.
double ScriptContext::ToDouble(jsValue v) {
  switch (TagOf(v)) {
    case kInt: return static_cast<int32_t>(static_cast<uint32_t>(v));
    case kTrue: return 1;
    case kFalse:
    case kNull: return 0;
    case kUndefined: return std::nan("");
    default: break;
  }
  if (!ctx_) return 0;
  double d = 0;
  try {
    Entry entry(*this);
    script::Protected(ctx_, [&](duk_context* c) {
      PushValue(v);
      if (duk_safe_call(c, ToNumberSafe, nullptr, 1, 1) == DUK_EXEC_SUCCESS) d = duk_get_number(c, -1);
      duk_pop(c);
    });
  } catch (const std::exception&) {
  }
  return d;
}

// Follows script truthiness: non-zero ints are true, and for refs duk_to_boolean decides (an empty
// string is false, any object true).
bool ScriptContext::ToBool(jsValue v) {
  switch (TagOf(v)) {
    case kInt: return static_cast<uint32_t>(v) != 0;
    case kTrue: return true;
    case kFalse:
    case kNull:
    case kUndefined: return false;
    default: break;
  }
  if (!ctx_) return false;
  bool b = false;
  try {
    script::Protected(ctx_, [&](duk_context* c) {
      PushValue(v);
      b = duk_to_boolean(c, -1);
      duk_pop(c);
    });
  } catch (const std::exception&) {
  }
  return b;
}

// Packed values are spelled the way script prints them. Ref values go through GetString, so a
// throwing toString gives "Error".
std::string ScriptContext::ToUtf8(jsValue v) {
  switch (TagOf(v)) {
    case kUndefined: return "undefined";
    case kNull: return "null";
    case kTrue: return "true";
    case kFalse: return "false";
    case kInt: return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(v)));
    default: break;
  }
  if (!ctx_) return {};
  std::string s;
  try {
    Entry entry(*this);
    script::Protected(ctx_, [&](duk_context* c) {
      PushValue(v);
      s = script::GetString(c, -1);
      duk_pop(c);
    });
  } catch (const std::exception&) {
  }
  return s;
}

// Returns undefined when there is no heap or the push fails; otherwise a ref handle, since
// StoreTop never packs a string.
jsValue ScriptContext::MakeString(std::string_view utf8) {
  if (!ctx_) return Make(kUndefined);
  jsValue result = Make(kUndefined);
  try {
    script::Protected(ctx_, [&](duk_context* c) {
      script::PushString(c, utf8);
      result = StoreTop();
    });
  } catch (const std::exception&) {
  }
  return result;
}

// Integral values in int32 range are packed without a heap; e.g. 7.0 gives an int handle and 7.5 a
// ref.
jsValue ScriptContext::MakeDouble(double d) {
  if (d >= -2147483648.0 && d <= 2147483647.0 && std::floor(d) == d) return Make(kInt, static_cast<uint32_t>(static_cast<int32_t>(d)));
  if (!ctx_) return Make(kUndefined);
  jsValue result = Make(kUndefined);
  try {
    script::Protected(ctx_, [&](duk_context* c) {
      duk_push_number(c, d);
      result = StoreTop();
    });
  } catch (const std::exception&) {
  }
  return result;
}

// Eight strings rotate, so a returned pointer stays valid until eight more KeepTemp calls; the
// eighth of them overwrites it.
const char* ScriptContext::KeepTemp(std::string text) {
  tempIndex_ = (tempIndex_ + 1) % 8;
  tempUtf8_[tempIndex_] = std::move(text);
  return tempUtf8_[tempIndex_].c_str();
}

// Keeps a per-type count for HasListeners, moved by adding and removing listeners. A type enters
// the list only on a positive delta and stays in it at zero.
void ScriptContext::NoteListener(const std::string& type, int delta) {
  for (auto& entry : listenerCounts_) {
    if (entry.first == type) {
      entry.second += delta;
      return;
    }
  }
  if (delta > 0) listenerCounts_.emplace_back(type, delta);
}

// Linear search; a type never added, or counted down to zero, reports no listeners.
bool ScriptContext::HasListeners(std::string_view type) const {
  for (const auto& entry : listenerCounts_) {
    if (entry.first == type) return entry.second > 0;
  }
  return false;
}

namespace script {

// Relies on the stash entry set by the constructor, which exists on every heap that finished
// setup.
ScriptContext& Ctx(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "context");
  auto* sc = static_cast<ScriptContext*>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  return *sc;
}

namespace {
duk_ret_t SafeToString(duk_context* ctx, void*) {
  duk_to_string(ctx, -1);
  return 1;
}
}  // namespace

// Strings are only converted from CESU-8. Other values are coerced on a copy inside a protected
// call, so a throwing toString gives "Error" instead of unwinding, and the original value stays
// where it was.
std::string GetString(duk_context* ctx, duk_idx_t index) {
  duk_idx_t idx = duk_normalize_index(ctx, index);
  if (duk_is_string(ctx, idx)) {
    duk_size_t len = 0;
    const char* s = duk_get_lstring(ctx, idx, &len);
    return Cesu8ToUtf8(std::string_view(s, len));
  }
  duk_dup(ctx, idx);
  std::string out;
  if (duk_safe_call(ctx, SafeToString, nullptr, 1, 1) == DUK_EXEC_SUCCESS) {
    duk_size_t len = 0;
    const char* s = duk_get_lstring(ctx, -1, &len);
    if (s) out = Cesu8ToUtf8(std::string_view(s, len));
  } else {
    out = "Error";
  }
  duk_pop(ctx);
  return out;
}

// Duktape holds text as CESU-8, so UTF-8 from the host is converted before pushing.
void PushString(duk_context* ctx, std::string_view utf8) {
  std::string cesu = Utf8ToCesu8(utf8);
  duk_push_lstring(ctx, cesu.data(), cesu.size());
}

// Defines a configurable, non-enumerable accessor. Both functions get the same magic, letting one
// C getter or setter serve several properties; duk_def_prop consumes the name and the functions
// pushed here.
void DefineAccessor(duk_context* ctx, duk_idx_t obj, const char* name, duk_c_function getter,
                    duk_c_function setter, int magic) {
  obj = duk_normalize_index(ctx, obj);
  duk_uint_t flags = DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_CLEAR_ENUMERABLE;
  duk_push_string(ctx, name);
  if (getter) {
    duk_push_c_function(ctx, getter, 0);
    duk_set_magic(ctx, -1, magic);
    flags |= DUK_DEFPROP_HAVE_GETTER;
  }
  if (setter) {
    duk_push_c_function(ctx, setter, 1);
    duk_set_magic(ctx, -1, magic);
    flags |= DUK_DEFPROP_HAVE_SETTER;
  }
  duk_def_prop(ctx, obj, flags);
}

// Puts a C function with its arity and magic on the object as a plain property.
void DefineMethod(duk_context* ctx, duk_idx_t obj, const char* name, duk_c_function fn, duk_idx_t nargs,
                  int magic) {
  obj = duk_normalize_index(ctx, obj);
  duk_push_c_function(ctx, fn, nargs);
  duk_set_magic(ctx, -1, magic);
  duk_put_prop_string(ctx, obj, name);
}

// Prototypes are kept in the global stash by name, out of reach of script.
void PushPrototype(duk_context* ctx, const char* name) {
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, name);
  duk_remove(ctx, -2);
}

}  // namespace script
}  // namespace wke
