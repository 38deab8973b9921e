// Exports: engine start and end, native functions, engine strings.
#include <cwchar>

#include "platform/web_engine/export_guard.h"
#include "platform/web_engine/utf8.h"

using wke::EngineState;
using wke::EngineString;

// Only brings the shared EngineState into being on first use; no settings are applied, unlike
// wkeInitializeEx.
WKE_API void WKE_CALL wkeInitialize() { EngineState::Get(); }

WKE_API void WKE_CALL wkeInitializeEx(const wkeSettings* settings) {
  try {
    // The settings pointer goes to Initialize as given, null included; a thrown exception is
    // swallowed, so the caller gets no failure report.
    EngineState::Get().Initialize(settings);
  } catch (...) {
  }
}

WKE_API void WKE_CALL wkeFinalize() {
  // Views still alive go now; later calls with their handles do nothing.
  try {
    // Each view goes through wkeDestroyWebView: it leaves the registry now, and one with a call
    // still under way is only marked and is freed when that call returns.
    for (wke::View* v : EngineState::Get().Views()) wkeDestroyWebView(v->handle());
  } catch (...) {
  }
}

WKE_API unsigned int WKE_CALL wkeVersion() { return 0x00010000; }

WKE_API void WKE_CALL wkeJSBindFunction(const char* name, jsNativeFunction fn, unsigned int argCount) {
  // A null or empty name, or a null function, registers nothing.
  if (!name || !*name || !fn) return;
  try {
    wke::NativeBinding b;
    b.name = wke::SanitizeUtf8(name);
    b.function = fn;
    b.argCount = argCount;
    EngineState::Get().Bind(b);
  } catch (...) {
  }
}

WKE_API const wchar_t* WKE_CALL wkeGetStringW(wkeString string) {
  auto* s = reinterpret_cast<EngineString*>(string);
  // A handle not in the live string set, null or already deleted, gives an empty literal instead
  // of being dereferenced.
  if (!EngineState::Get().IsLiveString(s)) return L"";
  return s->text.c_str();
}

WKE_API const char* WKE_CALL wkeGetString(wkeString string) {
  auto* s = reinterpret_cast<EngineString*>(string);
  if (!EngineState::Get().IsLiveString(s)) return "";
  try {
    // The UTF-8 copy is rebuilt on every call and kept inside the string, so the returned pointer
    // stays valid until the next wkeGetString on that string or its deletion.
    s->utf8 = wke::WideToUtf8(s->text);
  } catch (...) {
    return "";
  }
  return s->utf8.c_str();
}

WKE_API void WKE_CALL wkeSetStringW(wkeString string, const wchar_t* text, size_t length) {
  auto* s = reinterpret_cast<EngineString*>(string);
  if (!EngineState::Get().IsLiveString(s)) return;
  try {
    if (text) {
      // Never past the text's own end.
      size_t n = 0;
      while (n < length && text[n]) ++n;
      // Copying stops at length or at the first L'\0', whichever comes first: length 10 with L"ab"
      // copies 2 characters.
      s->text.assign(text, n);
    } else {
      s->text.clear();
    }
    // written is set on a null text too, where the string has just been cleared.
    s->written = true;
  } catch (...) {
  }
}

WKE_API wkeString WKE_CALL wkeCreateStringW(const wchar_t* text, size_t length) {
  try {
    auto* s = new EngineString();
    if (text) {
      size_t n = 0;
      while (n < length && text[n]) ++n;
      s->text.assign(text, n);
    }
    // Only strings made here are owned, and wkeDeleteString frees only owned ones.
    s->owned = true;
    EngineState::Get().AddString(s);
    return reinterpret_cast<wkeString>(s);
  } catch (...) {
    return nullptr;
  }
}

WKE_API void WKE_CALL wkeDeleteString(wkeString string) {
  auto* s = reinterpret_cast<EngineString*>(string);
  // Unknown, already deleted or unowned handles are ignored, so a second delete of the same handle
  // does nothing once RemoveString has taken it out of the live set.
  if (!EngineState::Get().IsLiveString(s) || !s->owned) return;
  EngineState::Get().RemoveString(s);
  delete s;
}
