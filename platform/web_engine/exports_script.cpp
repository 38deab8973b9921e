// Exports: running script in a view and the script value API.
#include <cmath>

#include "platform/web_engine/export_guard.h"
#include "platform/web_engine/utf8.h"

using wke::OnView;
using wke::ScriptContext;
using wke::View;

namespace {

// The view and script context of an exec state, for one call.
template <typename R, typename F>
R OnState(jsExecState es, R fallback, F&& f) {
  // The exec state is mapped back to its view, then pinned with a ViewCall, so a destroy from
  // inside a native callback waits until this call returns.
  try {
    View* v = wke::EngineState::Get().ViewOfState(es);
    if (!v) return fallback;
    // ViewCall checks liveness again through the handle, so a view removed or marked for
    // destruction after the lookup still yields fallback.
    wke::ViewCall call(v);
    if (!call || !call->script()) return fallback;
    return f(*call->script());
  } catch (...) {
    return fallback;
  }
}

// 0 stands for undefined and is also what every failing script call returns.
constexpr jsValue kUndefined = 0;

}  // namespace

WKE_API jsValue WKE_CALL wkeRunJS(wkeWebView view, const char* script) {
  // A null script returns undefined without looking at the view.
  if (!script) return kUndefined;
  return OnView(view, kUndefined, [&](View& v) { return v.RunScript(script); });
}

WKE_API jsValue WKE_CALL wkeRunJSW(wkeWebView view, const wchar_t* script) {
  if (!script) return kUndefined;
  return OnView(view, kUndefined, [&](View& v) { return v.RunScript(wke::WideToUtf8(script)); });
}

WKE_API jsExecState WKE_CALL wkeGlobalExec(wkeWebView view) {
  return OnView(view, static_cast<jsExecState>(nullptr), [](View& v) { return v.execState(); });
}

WKE_API int WKE_CALL wkeJSParamCount(jsExecState es) {
  return OnState(es, 0, [](ScriptContext& c) { return c.ParamCount(); });
}

WKE_API jsValue WKE_CALL wkeJSParam(jsExecState es, int index) {
  return OnState(es, kUndefined, [&](ScriptContext& c) { return c.Param(index); });
}

WKE_API int WKE_CALL wkeJSTypeOf(jsExecState es, jsValue value) {
  return OnState(es, static_cast<int>(JSTYPE_UNDEFINED), [&](ScriptContext& c) { return c.TypeOf(value); });
}

WKE_API int WKE_CALL wkeJSToInt(jsExecState es, jsValue value) {
  return OnState(es, 0, [&](ScriptContext& c) {
    double d = c.ToDouble(value);
    if (std::isnan(d)) return 0;
    // Out-of-range values clamp instead of overflowing the cast: NaN gives 0, 3e9 gives 2147483647
    // and -3e9 gives INT_MIN, written as -2147483647 - 1 because 2147483648 is not an int literal;
    // in range, -2.7 truncates to -2.
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return static_cast<int>(-2147483647 - 1);
    return static_cast<int>(d);
  });
}

WKE_API double WKE_CALL wkeJSToDouble(jsExecState es, jsValue value) {
  return OnState(es, 0.0, [&](ScriptContext& c) { return c.ToDouble(value); });
}

WKE_API bool WKE_CALL wkeJSToBool(jsExecState es, jsValue value) {
  return OnState(es, false, [&](ScriptContext& c) { return c.ToBool(value); });
}

WKE_API const wchar_t* WKE_CALL wkeJSToTempStringW(jsExecState es, jsValue value) {
  return OnState(es, static_cast<const wchar_t*>(L""), [&](ScriptContext& c) {
    // Sixteen slots used in turn: each call overwrites the next one, so a returned pointer stays
    // valid through the next 15 calls on the same context.
    c.tempWideIndex = (c.tempWideIndex + 1) % 16;
    c.tempWide[c.tempWideIndex] = wke::Utf8ToWide(c.ToUtf8(value));
    return c.tempWide[c.tempWideIndex].c_str();
  });
}

WKE_API const char* WKE_CALL wkeJSToTempString(jsExecState es, jsValue value) {
  return OnState(es, static_cast<const char*>(""), [&](ScriptContext& c) { return c.KeepTemp(c.ToUtf8(value)); });
}

WKE_API jsValue WKE_CALL wkeJSUndefined(jsExecState) { return kUndefined; }

// Null, booleans and ints need no context: a type tag sits in bits 56 and up, 1 for null, 2 for
// false, 3 for true and 4 for int.
WKE_API jsValue WKE_CALL wkeJSNull(jsExecState) { return static_cast<jsValue>(1ULL << 56); }

WKE_API jsValue WKE_CALL wkeJSBool(jsExecState, bool value) { return static_cast<jsValue>((value ? 3ULL : 2ULL) << 56); }

WKE_API jsValue WKE_CALL wkeJSInt(jsExecState, int number) {
  // Casting to uint32_t first keeps a negative number out of the tag bits: -1 becomes
  // 0x04000000FFFFFFFF rather than sign-extending.
  return static_cast<jsValue>((4ULL << 56) | static_cast<uint32_t>(number));
}

WKE_API jsValue WKE_CALL wkeJSDouble(jsExecState es, double number) {
  // Doubles and strings are made by the context, so an unknown es gives undefined.
  return OnState(es, kUndefined, [&](ScriptContext& c) { return c.MakeDouble(number); });
}

WKE_API jsValue WKE_CALL wkeJSStringW(jsExecState es, const wchar_t* text) {
  if (!text) return kUndefined;
  return OnState(es, kUndefined, [&](ScriptContext& c) { return c.MakeString(wke::WideToUtf8(text)); });
}

WKE_API jsValue WKE_CALL wkeJSString(jsExecState es, const char* text) {
  if (!text) return kUndefined;
  // Narrow text passes through SanitizeUtf8, while wide text is converted by WideToUtf8.
  return OnState(es, kUndefined, [&](ScriptContext& c) { return c.MakeString(wke::SanitizeUtf8(text)); });
}
