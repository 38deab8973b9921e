// The window object: console, dialogs, timers, location, navigator,
// history, storage and viewport queries.
#include <windows.h>

#include <cmath>
#include <cstring>

#include "platform/web_engine/script_internal.h"
#include "platform/web_engine/utf8.h"

namespace wke::script {
namespace {

// Limit on timer records held at once. SetTimer refuses more with a RangeError, and each DropTimer
// frees a slot.
constexpr int kMaxTimers = 10000;

// Applies ToString to every argument and joins them with single spaces, so console.log("a", 1)
// gives "a 1".
std::string JoinArguments(duk_context* ctx) {
  std::string out;
  duk_idx_t n = duk_get_top(ctx);
  for (duk_idx_t i = 0; i < n; ++i) {
    if (i) out.push_back(' ');
    out += GetString(ctx, i);
  }
  return out;
}

// magic: the message level
duk_ret_t ConsoleLog(duk_context* ctx) {
  Ctx(ctx).host().ConsoleMessage(duk_get_current_magic(ctx), JoinArguments(ctx), std::string(), 0);
  return 0;
}

duk_ret_t Alert(duk_context* ctx) {
  std::string message = duk_get_top(ctx) > 0 ? GetString(ctx, 0) : std::string();
  // A ScriptContext::Pause is held while the host shows the dialog.
  ScriptContext::Pause pause(Ctx(ctx));
  Ctx(ctx).host().Alert(message);
  return 0;
}

duk_ret_t Confirm(duk_context* ctx) {
  std::string message = duk_get_top(ctx) > 0 ? GetString(ctx, 0) : std::string();
  bool answer;
  {
    // The inner scope ends the pause before the answer is pushed.
    ScriptContext::Pause pause(Ctx(ctx));
    answer = Ctx(ctx).host().Confirm(message);
  }
  duk_push_boolean(ctx, answer);
  return 1;
}

duk_ret_t Prompt(duk_context* ctx) {
  std::string message = duk_get_top(ctx) > 0 ? GetString(ctx, 0) : std::string();
  // An undefined default counts as none. A cancelled prompt returns null.
  std::string def = duk_get_top(ctx) > 1 && !duk_is_undefined(ctx, 1) ? GetString(ctx, 1) : std::string();
  std::string answer;
  bool ok;
  {
    ScriptContext::Pause pause(Ctx(ctx));
    ok = Ctx(ctx).host().Prompt(message, def, answer);
  }
  if (ok) PushString(ctx, answer);
  else duk_push_null(ctx);
  return 1;
}

// Keeps the last id in the stash under "timerId". A missing value reads as 0, so the first id is
// 1, and ids wrap back to 1 after 0x3FFFFFFF. Ids are never 0 or negative, which lets ClearTimer
// ignore such values.
int NextTimerId(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "timerId");
  int id = duk_get_int(ctx, -1) + 1;
  if (id <= 0 || id > 0x3FFFFFFF) id = 1;
  duk_pop(ctx);
  duk_push_int(ctx, id);
  duk_put_prop_string(ctx, -2, "timerId");
  duk_pop(ctx);
  return id;
}

// magic: 0 setTimeout, 1 setInterval, 2 requestAnimationFrame
duk_ret_t SetTimer(duk_context* ctx) {
  int kind = duk_get_current_magic(ctx);
  duk_idx_t n = duk_get_top(ctx);
  if (n < 1) return duk_error(ctx, DUK_ERR_TYPE_ERROR, "a callback is needed");
  // From here the stack holds arguments 0..n-1, then the stash at n and its timers object at n+1,
  // which is why timers - 1 later names the stash.
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "timers");
  duk_idx_t timers = duk_get_top_index(ctx);
  duk_get_prop_string(ctx, -2, "timerCount");
  int count = duk_get_int(ctx, -1);
  duk_pop(ctx);
  if (count >= kMaxTimers) return duk_error(ctx, DUK_ERR_RANGE_ERROR, "too many timers");
  int id = NextTimerId(ctx);
  // requestAnimationFrame always waits 16 ms. A NaN or negative delay becomes 0 and a larger one
  // is clamped, so setTimeout(f, "abc") fires after 0 ms.
  double delay = kind == 2 ? 16 : (n > 1 ? duk_to_number(ctx, 1) : 0);
  if (std::isnan(delay) || delay < 0) delay = 0;
  if (delay > 0x7FFFFFFF) delay = 0x7FFFFFFF;
  // Stores the record {fn, args, repeat} under the id. Arguments after the delay become args;
  // requestAnimationFrame keeps none. The callback is not checked here, because FireTimer runs a
  // non-callable value as code.
  duk_push_object(ctx);
  duk_dup(ctx, 0);
  duk_put_prop_string(ctx, -2, "fn");
  duk_push_array(ctx);
  for (duk_idx_t i = 2; i < n && kind != 2; ++i) {
    duk_dup(ctx, i);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i - 2));
  }
  duk_put_prop_string(ctx, -2, "args");
  duk_push_boolean(ctx, kind == 1);
  duk_put_prop_string(ctx, -2, "repeat");
  duk_put_prop_index(ctx, timers, static_cast<duk_uarridx_t>(id));
  duk_push_int(ctx, count + 1);
  duk_put_prop_string(ctx, timers - 1, "timerCount");
  Ctx(ctx).host().StartTimer(id, static_cast<unsigned>(delay));
  duk_push_int(ctx, id);
  return 1;
}

// Lowers timerCount only when the record exists, so clearing twice or clearing an unknown id
// leaves the count unchanged. The count never drops below 0.
void DropTimer(duk_context* ctx, int id) {
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, "timers");
  if (duk_has_prop_index(ctx, -1, static_cast<duk_uarridx_t>(id))) {
    duk_del_prop_index(ctx, -1, static_cast<duk_uarridx_t>(id));
    duk_get_prop_string(ctx, -2, "timerCount");
    int count = duk_get_int(ctx, -1);
    duk_pop(ctx);
    duk_push_int(ctx, count > 0 ? count - 1 : 0);
    duk_put_prop_string(ctx, -3, "timerCount");
  }
  duk_pop_2(ctx);
}

duk_ret_t ClearTimer(duk_context* ctx) {
  // Ignores non-numbers and ids of 0 or less without error. Otherwise it drops the record and
  // stops the host timer.
  if (!duk_is_number(ctx, 0)) return 0;
  int id = duk_get_int(ctx, 0);
  if (id <= 0) return 0;
  DropTimer(ctx, id);
  Ctx(ctx).host().StopTimer(id);
  return 0;
}

// ---- location, history, navigator -------------------------------------------------------

std::string UrlPart(const std::string& url, int part) {
  // part: 0 protocol, 1 host, 2 pathname, 3 search, 4 hash
  size_t scheme = url.find(':');
  std::string protocol = scheme == std::string::npos ? "" : url.substr(0, scheme + 1);
  std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 1);
  std::string host;
  if (rest.rfind("//", 0) == 0) {
    size_t slash = rest.find('/', 2);
    host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    rest = slash == std::string::npos ? "/" : rest.substr(slash);
  }
  size_t hash = rest.find('#');
  std::string fragment = hash == std::string::npos ? "" : rest.substr(hash);
  if (hash != std::string::npos) rest = rest.substr(0, hash);
  size_t q = rest.find('?');
  std::string search = q == std::string::npos ? "" : rest.substr(q);
  if (q != std::string::npos) rest = rest.substr(0, q);
  switch (part) {
    case 0: return protocol;
    case 1: return host;
    case 2: return rest;
    case 3: return search;
    default: return fragment;
  }
}

duk_ret_t LocationHref(duk_context* ctx) {
  PushString(ctx, Ctx(ctx).host().Url());
  return 1;
}

duk_ret_t LocationPart(duk_context* ctx) {
  PushString(ctx, UrlPart(Ctx(ctx).host().Url(), duk_get_current_magic(ctx)));
  return 1;
}

// Serves as the href setter and as both assign and replace, so replace passes the string to the
// host exactly like assign.
duk_ret_t Navigate(duk_context* ctx) {
  Ctx(ctx).host().Navigate(GetString(ctx, 0));
  return 0;
}

// Swaps the current fragment: "x" and "#x" both give url#x. An empty string navigates to the URL
// without its fragment.
duk_ret_t SetHash(duk_context* ctx) {
  std::string url = Ctx(ctx).host().Url();
  size_t hash = url.find('#');
  std::string value = GetString(ctx, 0);
  if (!value.empty() && value[0] != '#') value = "#" + value;
  Ctx(ctx).host().Navigate((hash == std::string::npos ? url : url.substr(0, hash)) + value);
  return 0;
}

duk_ret_t Reload(duk_context* ctx) {
  Ctx(ctx).host().Reload();
  return 0;
}

// magic: the step
duk_ret_t HistoryGo(duk_context* ctx) {
  // back and forward carry -1 and 1 as magic. go carries 0 and reads its argument, so go("-2")
  // steps -2. A step of 0 does nothing.
  int step = duk_get_current_magic(ctx);
  if (step == 0) step = duk_get_top(ctx) > 0 ? duk_to_int(ctx, 0) : 0;
  if (step != 0) Ctx(ctx).host().History(step);
  return 0;
}

duk_ret_t UserAgent(duk_context* ctx) {
  PushString(ctx, Ctx(ctx).host().UserAgent());
  return 1;
}

// ---- viewport -------------------------------------------------------------------

// magic: 0 innerWidth, 1 innerHeight, 2 scrollX, 3 scrollY
duk_ret_t Viewport(duk_context* ctx) {
  ScriptHost& h = Ctx(ctx).host();
  float v = 0;
  switch (duk_get_current_magic(ctx)) {
    case 0: v = h.ViewportWidth(); break;
    case 1: v = h.ViewportHeight(); break;
    case 2: v = h.ScrollX(); break;
    case 3: v = h.ScrollY(); break;
  }
  // Results are rounded, so 1023.6 gives 1024.
  duk_push_number(ctx, std::round(v));
  return 1;
}

// magic: 0 scrollTo, 1 scrollBy
duk_ret_t Scroll(duk_context* ctx) {
  ScriptHost& h = Ctx(ctx).host();
  double x, y;
  // In the object form, a missing left or top keeps the current position for scrollTo and means no
  // movement for scrollBy. Positional arguments go through ToNumber, so a missing y becomes NaN
  // and then 0.
  if (duk_is_object(ctx, 0)) {
    duk_get_prop_string(ctx, 0, "left");
    x = duk_is_undefined(ctx, -1) ? (duk_get_current_magic(ctx) ? 0 : h.ScrollX()) : duk_to_number(ctx, -1);
    duk_get_prop_string(ctx, 0, "top");
    y = duk_is_undefined(ctx, -1) ? (duk_get_current_magic(ctx) ? 0 : h.ScrollY()) : duk_to_number(ctx, -1);
    duk_pop_2(ctx);
  } else {
    x = duk_to_number(ctx, 0);
    y = duk_to_number(ctx, 1);
  }
  if (std::isnan(x)) x = 0;
  if (std::isnan(y)) y = 0;
  // scrollBy adds the current offsets, so scrollBy(0, 50) at scrollY 100 moves to 150.
  if (duk_get_current_magic(ctx) == 1) {
    x += h.ScrollX();
    y += h.ScrollY();
  }
  h.ScrollTo(static_cast<float>(x), static_cast<float>(y));
  return 0;
}

duk_ret_t PerformanceNow(duk_context* ctx) {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  // Milliseconds counted from the counter's own origin, not from page start. A zero frequency
  // gives 0 instead of a division by zero.
  duk_push_number(ctx, f.QuadPart ? double(c.QuadPart) * 1000.0 / double(f.QuadPart) : 0);
  return 1;
}

// Every query reports matches as false. addListener and removeListener are one shared no-op
// function, which is duplicated before both puts.
duk_ret_t MatchMedia(duk_context* ctx) {
  duk_push_object(ctx);
  duk_push_false(ctx);
  duk_put_prop_string(ctx, -2, "matches");
  duk_dup(ctx, 0);
  duk_put_prop_string(ctx, -2, "media");
  duk_push_c_function(ctx, [](duk_context*) -> duk_ret_t { return 0; }, DUK_VARARGS);
  duk_dup(ctx, -1);
  duk_put_prop_string(ctx, -3, "addListener");
  duk_put_prop_string(ctx, -2, "removeListener");
  return 1;
}

// ---- storage (kept for the page's life) -------------------------------------------------

duk_ret_t StorageGet(duk_context* ctx) {
  // Keys pass through ToString, so getItem(1) and getItem("1") read the same entry. duk_get_prop
  // replaces the key with its value; for a missing key, null is pushed above the undefined and
  // returned.
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, WKE_HIDDEN("data"));
  duk_dup(ctx, 0);
  duk_to_string(ctx, -1);
  if (!duk_get_prop(ctx, -2)) {
    duk_push_null(ctx);
  }
  return 1;
}

// Key and value are both stored as strings, so setItem("n", 5) followed by getItem("n") gives "5".
duk_ret_t StorageSet(duk_context* ctx) {
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, WKE_HIDDEN("data"));
  duk_dup(ctx, 0);
  duk_to_string(ctx, -1);
  duk_dup(ctx, 1);
  duk_to_string(ctx, -1);
  duk_put_prop(ctx, -3);
  return 0;
}

duk_ret_t StorageRemove(duk_context* ctx) {
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, WKE_HIDDEN("data"));
  duk_dup(ctx, 0);
  duk_to_string(ctx, -1);
  duk_del_prop(ctx, -2);
  return 0;
}

// Replaces the data object with a new empty one instead of deleting keys.
duk_ret_t StorageClear(duk_context* ctx) {
  duk_push_this(ctx);
  duk_push_object(ctx);
  duk_put_prop_string(ctx, -2, WKE_HIDDEN("data"));
  return 0;
}

// Each call makes an independent store with its own hidden data object, so localStorage and
// sessionStorage never share entries.
void PushStorage(duk_context* ctx) {
  duk_push_object(ctx);
  duk_push_object(ctx);
  duk_put_prop_string(ctx, -2, WKE_HIDDEN("data"));
  DefineMethod(ctx, -1, "getItem", StorageGet, 1);
  DefineMethod(ctx, -1, "setItem", StorageSet, 2);
  DefineMethod(ctx, -1, "removeItem", StorageRemove, 1);
  DefineMethod(ctx, -1, "clear", StorageClear, 0);
}

// ---- base64 --------------------------------------------------------------------

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The UTF-8 text is widened so each character can be checked against 0xFF; any wider one throws.
// Every 3 bytes yield 4 characters, and a short last group is padded with '='. For example, "Ma"
// (0x4D, 0x61) gives v = 0x4D6100, indices 19, 22, 4, and so "TWE=".
duk_ret_t Btoa(duk_context* ctx) {
  std::wstring text = Utf8ToWide(GetString(ctx, 0));
  std::string bytes;
  for (wchar_t c : text) {
    if (c > 0xFF) return duk_error(ctx, DUK_ERR_ERROR, "btoa: character out of range");
    bytes.push_back(static_cast<char>(c));
  }
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint8_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= uint8_t(bytes[i + 2]);
    out.push_back(kBase64[(v >> 18) & 63]);
    out.push_back(kBase64[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? kBase64[v & 63] : '=');
  }
  PushString(ctx, out);
  return 1;
}

duk_ret_t Atob(duk_context* ctx) {
  std::string in = GetString(ctx, 0);
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : in) {
    // strchr would match the terminating NUL for c == 0, so that case is excluded and then fails
    // as not base64.
    const char* p = c ? std::strchr(kBase64, c) : nullptr;
    // '=' and ASCII spaces are skipped anywhere in the input, not only at the end.
    if (c == '=' || IsAsciiSpace(c)) continue;
    if (!p) return duk_error(ctx, DUK_ERR_ERROR, "atob: not base64");
    // Each character adds 6 bits, and a byte is emitted whenever 8 are available. "TWE=" gives
    // 0x4D, then 0x61. Leftover bits are dropped, and only the low bits of acc are read, so its
    // overflow is harmless.
    acc = (acc << 6) | uint32_t(p - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  std::string utf8;
  // Each byte becomes the character with the same code point (0 to 255), encoded as UTF-8.
  for (char c : out) AppendUtf8(utf8, static_cast<unsigned char>(c));
  PushString(ctx, utf8);
  return 1;
}

// Ignores `this` and returns the global object; focus and blur use it.
duk_ret_t ReturnThis(duk_context* ctx) {
  duk_push_global_object(ctx);
  return 1;
}

}  // namespace

// Exposes this file's DropTimer to ScriptContext::FireTimer.
void DropTimerFor(duk_context* ctx, int id) { DropTimer(ctx, id); }

// Creates the stash's timer store, then fills the global object with self aliases, console,
// dialogs, timers, scrolling, base64, viewport accessors, location, history, navigator, screen,
// performance and two stores. It reads the global document to attach location and defaultView, so
// document has to be defined first.
void SetUpWindow(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_push_object(ctx);
  duk_put_prop_string(ctx, -2, "timers");
  duk_push_int(ctx, 0);
  duk_put_prop_string(ctx, -2, "timerCount");
  duk_pop(ctx);

  duk_push_global_object(ctx);
  duk_idx_t g = duk_get_top_index(ctx);
  for (const char* self : {"window", "self", "top", "parent", "frames", "globalThis"}) {
    duk_dup(ctx, g);
    duk_put_prop_string(ctx, g, self);
  }
  duk_push_object(ctx);
  DefineMethod(ctx, -1, "log", ConsoleLog, DUK_VARARGS, WKE_MESSAGE_LEVEL_LOG);
  DefineMethod(ctx, -1, "info", ConsoleLog, DUK_VARARGS, WKE_MESSAGE_LEVEL_INFO);
  DefineMethod(ctx, -1, "warn", ConsoleLog, DUK_VARARGS, WKE_MESSAGE_LEVEL_WARNING);
  DefineMethod(ctx, -1, "error", ConsoleLog, DUK_VARARGS, WKE_MESSAGE_LEVEL_ERROR);
  DefineMethod(ctx, -1, "debug", ConsoleLog, DUK_VARARGS, WKE_MESSAGE_LEVEL_DEBUG);
  duk_put_prop_string(ctx, g, "console");
  DefineMethod(ctx, g, "alert", Alert, DUK_VARARGS);
  DefineMethod(ctx, g, "confirm", Confirm, DUK_VARARGS);
  DefineMethod(ctx, g, "prompt", Prompt, DUK_VARARGS);
  DefineMethod(ctx, g, "setTimeout", SetTimer, DUK_VARARGS, 0);
  DefineMethod(ctx, g, "setInterval", SetTimer, DUK_VARARGS, 1);
  DefineMethod(ctx, g, "requestAnimationFrame", SetTimer, DUK_VARARGS, 2);
  DefineMethod(ctx, g, "clearTimeout", ClearTimer, 1);
  DefineMethod(ctx, g, "clearInterval", ClearTimer, 1);
  DefineMethod(ctx, g, "cancelAnimationFrame", ClearTimer, 1);
  DefineMethod(ctx, g, "scrollTo", Scroll, DUK_VARARGS, 0);
  DefineMethod(ctx, g, "scroll", Scroll, DUK_VARARGS, 0);
  DefineMethod(ctx, g, "scrollBy", Scroll, DUK_VARARGS, 1);
  DefineMethod(ctx, g, "matchMedia", MatchMedia, 1);
  DefineMethod(ctx, g, "btoa", Btoa, 1);
  DefineMethod(ctx, g, "atob", Atob, 1);
  DefineMethod(ctx, g, "focus", ReturnThis, 0);
  DefineMethod(ctx, g, "blur", ReturnThis, 0);
  const char* viewport[] = {"innerWidth", "innerHeight", "scrollX", "scrollY"};
  // pageXOffset and pageYOffset reuse scrollX and scrollY; outer sizes and screen sizes report the
  // viewport.
  for (int i = 0; i < 4; ++i) DefineAccessor(ctx, g, viewport[i], Viewport, nullptr, i);
  DefineAccessor(ctx, g, "pageXOffset", Viewport, nullptr, 2);
  DefineAccessor(ctx, g, "pageYOffset", Viewport, nullptr, 3);
  DefineAccessor(ctx, g, "outerWidth", Viewport, nullptr, 0);
  DefineAccessor(ctx, g, "outerHeight", Viewport, nullptr, 1);

  duk_push_object(ctx);  // location
  duk_idx_t loc = duk_get_top_index(ctx);
  DefineAccessor(ctx, loc, "href", LocationHref, Navigate);
  const char* parts[] = {"protocol", "host", "pathname", "search", "hash"};
  // Among the parts, only hash has a setter.
  for (int i = 0; i < 5; ++i) DefineAccessor(ctx, loc, parts[i], LocationPart, i == 4 ? SetHash : nullptr, i);
  DefineAccessor(ctx, loc, "hostname", LocationPart, nullptr, 1);
  DefineMethod(ctx, loc, "assign", Navigate, 1);
  DefineMethod(ctx, loc, "replace", Navigate, 1);
  DefineMethod(ctx, loc, "reload", Reload, DUK_VARARGS);
  DefineMethod(ctx, loc, "toString", LocationHref, 0);
  duk_dup(ctx, loc);
  duk_put_prop_string(ctx, g, "location");
  // The stack holds the global at g and location above it. document is pushed, receives location
  // and defaultView, and then document and location are popped together.
  duk_get_prop_string(ctx, g, "document");
  duk_dup(ctx, loc);
  duk_put_prop_string(ctx, -2, "location");
  duk_dup(ctx, g);
  duk_put_prop_string(ctx, -2, "defaultView");
  duk_pop_2(ctx);

  duk_push_object(ctx);  // history
  DefineMethod(ctx, -1, "back", HistoryGo, 0, -1);
  DefineMethod(ctx, -1, "forward", HistoryGo, 0, 1);
  DefineMethod(ctx, -1, "go", HistoryGo, 1, 0);
  duk_push_int(ctx, 1);
  duk_put_prop_string(ctx, -2, "length");
  duk_put_prop_string(ctx, g, "history");

  duk_push_object(ctx);  // navigator
  DefineAccessor(ctx, -1, "userAgent", UserAgent, nullptr);
  DefineAccessor(ctx, -1, "appVersion", UserAgent, nullptr);
  auto text = [&](const char* name, const char* value) {
    duk_push_string(ctx, value);
    duk_put_prop_string(ctx, -2, name);
  };
  text("appName", "Netscape");
  text("appCodeName", "Mozilla");
  text("platform", "Win32");
  text("language", "zh-CN");
  text("vendor", "");
  duk_push_true(ctx);
  duk_put_prop_string(ctx, -2, "cookieEnabled");
  duk_push_true(ctx);
  duk_put_prop_string(ctx, -2, "onLine");
  duk_put_prop_string(ctx, g, "navigator");

  duk_push_object(ctx);  // screen
  DefineAccessor(ctx, -1, "width", Viewport, nullptr, 0);
  DefineAccessor(ctx, -1, "height", Viewport, nullptr, 1);
  DefineAccessor(ctx, -1, "availWidth", Viewport, nullptr, 0);
  DefineAccessor(ctx, -1, "availHeight", Viewport, nullptr, 1);
  duk_put_prop_string(ctx, g, "screen");

  duk_push_object(ctx);  // performance
  DefineMethod(ctx, -1, "now", PerformanceNow, 0);
  duk_put_prop_string(ctx, g, "performance");

  PushStorage(ctx);
  duk_put_prop_string(ctx, g, "localStorage");
  PushStorage(ctx);
  duk_put_prop_string(ctx, g, "sessionStorage");
  duk_pop(ctx);
}

}  // namespace wke::script

namespace wke {

// Runs under Protected, so a Duktape error stays inside Duktape; C++ exceptions are caught and
// ignored. Does nothing without a heap.
void ScriptContext::SetReadyState(const char* state) {
  if (!ctx_) return;
  try {
    script::Protected(ctx_, [&](duk_context* c) {
      duk_push_global_object(c);
      duk_get_prop_string(c, -1, "document");
      duk_push_string(c, state);
      duk_put_prop_string(c, -2, "readyState");
      duk_pop_2(c);
    });
  } catch (const std::exception&) {
  }
}

// A one-shot record is dropped before its callback runs, so clearTimeout inside the callback is
// harmless and a failing callback leaves no record behind. Repeating records stay until cleared.
void ScriptContext::FireTimer(int id) {
  if (!ctx_) return;
  try {
    Entry entry(*this);
    bool repeat = false;
    bool exists = false;
    script::Protected(ctx_, [&](duk_context* c) {
      duk_push_global_stash(c);
      duk_get_prop_string(c, -1, "timers");
      // The stack holds the stash, timers, and then the record at `timer`; every path returns to
      // these three before duk_pop_3.
      exists = duk_get_prop_index(c, -1, static_cast<duk_uarridx_t>(id));
      if (!exists) {
        duk_pop_3(c);
        return;
      }
      duk_idx_t timer = duk_get_top_index(c);
      duk_get_prop_string(c, timer, "repeat");
      repeat = duk_to_boolean(c, -1);
      duk_pop(c);
      if (!repeat) script::DropTimerFor(c, id);
      duk_get_prop_string(c, timer, "fn");
      if (duk_is_callable(c, -1)) {
        // The global object is `this`. The stored args are pushed one by one and the array is
        // removed, so exactly n arguments follow; errors are reported with the page URL.
        duk_push_global_object(c);
        duk_get_prop_string(c, timer, "args");
        duk_idx_t args = duk_get_top_index(c);
        duk_size_t n = duk_get_length(c, args);
        for (duk_size_t i = 0; i < n; ++i) duk_get_prop_index(c, args, static_cast<duk_uarridx_t>(i));
        duk_remove(c, args);
        if (duk_pcall_method(c, static_cast<duk_idx_t>(n)) != DUK_EXEC_SUCCESS) ReportError(-1, host_.Url());
        duk_pop(c);
      } else {
        // A string timer is code.
        std::string code = script::GetString(c, -1);
        duk_pop(c);
        // The code is converted to CESU-8 and compiled as eval code named "timer". A compile error
        // skips the call and is reported the same way.
        std::string cesu = Utf8ToCesu8(code);
        duk_push_lstring(c, cesu.data(), cesu.size());
        duk_push_string(c, "timer");
        if (duk_pcompile(c, DUK_COMPILE_EVAL) != 0 || duk_pcall(c, 0) != DUK_EXEC_SUCCESS)
          ReportError(-1, host_.Url());
        duk_pop(c);
      }
      duk_pop_3(c);
    });
    // The host timer stops for a one-shot after it has run and for an id with no record; a live
    // repeating timer keeps running.
    if (exists && !repeat) host_.StopTimer(id);
    if (!exists) host_.StopTimer(id);
  } catch (const std::exception&) {
  }
}

}  // namespace wke
