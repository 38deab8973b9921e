/*
 * Replaces every entry of the program's wke table with recording functions for as long as a
 * RecordingEngine lives, and puts the saved table back when it dies. The entries are capture-less
 * lambdas, so they reach the current instance through the static active_ pointer via R(); an
 * instance built later takes that pointer over. Each view call first passes Seen, which counts
 * calls on a wrong or destroyed view. It then passes Log, which writes the call down only on the
 * constructing thread. Finally it answers from, or stores into, the instance's public fields.
 */
#include "tests/web_view/recording_engine.h"

#include <cstring>

namespace corvala::web_view::testing {

// Null until an instance is built; R() dereferences it, so the entries may only be called while an
// instance lives.
RecordingEngine* RecordingEngine::active_ = nullptr;

namespace {

RecordingEngine& R() { return RecordingEngine::Active(); }

// Every call on a view checks that the view is the live one.
void Seen(wkeWebView view) {
  // Both a foreign handle and a call after wkeDestroyWebView count; the counter is atomic because
  // the render thread calls in too.
  if (view != RecordingEngine::FakeView() || !R().viewAlive) ++R().callsOnDeadView;
}

template <typename... Args>
void Log(const char* name, const Args&... args) {
  // Calls from other threads are dropped here, so the calls vector is only changed on the owning
  // thread.
  if (R().OnOwnThread()) R().Record(Call(name, args...));
}

// A null pointer is stored as (none), so a test can tell it apart from an empty string.
void Wide(const wchar_t* text) { R().lastWideArgument = text ? text : L"(none)"; }

}  // namespace

// saved_ copies the table before it is cleared below, and the destructor writes it back.
RecordingEngine::RecordingEngine() : saved_(Wke()), ownerThread_(GetCurrentThreadId()) {
  active_ = this;
  WkeApi& api = Wke();
  // Resets the whole table, so no earlier entry survives for an export that is not replaced below.
  api = WkeApi();
  api.wkeInitialize = [] { Log("wkeInitialize"); };
  api.wkeInitializeEx = [](const wkeSettings* settings) {
    Log("wkeInitializeEx");
    const auto* bytes = reinterpret_cast<const uint8_t*>(settings);
    // Keeps the settings structure's raw bytes; settings must not be null.
    R().settingsBlock.assign(bytes, bytes + sizeof(wkeSettings));
  };
  api.wkeCreateWebView = []() -> wkeWebView {
    Log("wkeCreateWebView");
    // A failed creation leaves viewAlive false, so later calls on the fake handle count as dead.
    if (R().createFails) return nullptr;
    R().viewAlive = true;
    return FakeView();
  };
  api.wkeDestroyWebView = [](wkeWebView view) {
    Seen(view);
    Log("wkeDestroyWebView");
    R().viewAlive = false;
  };
  api.wkeSetHostWindow = [](wkeWebView view, HWND) { Seen(view); Log("wkeSetHostWindow"); };
  api.wkeSetTransparent = [](wkeWebView view, bool on) { Seen(view); Log("wkeSetTransparent", on); };
  api.wkeLoadURLW = [](wkeWebView view, const wchar_t* url) { Seen(view); Log("wkeLoadURLW"); Wide(url); };
  api.wkePostURLW = [](wkeWebView view, const wchar_t* url, const char*, int length) {
    Seen(view);
    Log("wkePostURLW", length);
    Wide(url);
  };
  api.wkeLoadHTMLW = [](wkeWebView view, const wchar_t* html) { Seen(view); Log("wkeLoadHTMLW"); Wide(html); };
  api.wkeLoadFileW = [](wkeWebView view, const wchar_t* path) { Seen(view); Log("wkeLoadFileW"); Wide(path); };
  api.wkeLoadW = [](wkeWebView view, const wchar_t* address) { Seen(view); Log("wkeLoadW"); Wide(address); };
  api.wkeGetTitleW = [](wkeWebView view) { Seen(view); Log("wkeGetTitleW"); return R().title; };
  api.wkeGetCookieW = [](wkeWebView view) { Seen(view); Log("wkeGetCookieW"); return R().cookie; };
  api.wkeResize = [](wkeWebView view, int w, int h) {
    Seen(view);
    // The new size is kept so the getters report it, which lets a test see the view resized and
    // then restored.
    Log("wkeResize", w, h);
    R().width = w;
    R().height = h;
  };
  api.wkeGetWidth = [](wkeWebView view) { Seen(view); Log("wkeGetWidth"); return R().width; };
  api.wkeGetHeight = [](wkeWebView view) { Seen(view); Log("wkeGetHeight"); return R().height; };
  api.wkeGetContentWidth = [](wkeWebView view) { Seen(view); Log("wkeGetContentWidth"); return R().contentWidth; };
  api.wkeGetContentHeight = [](wkeWebView view) {
    Seen(view);
    Log("wkeGetContentHeight");
    return R().contentHeight;
  };
  api.wkeIsDirty = [](wkeWebView view) -> bool {
    Seen(view);
    // Polls from the render loop are only counted, keeping the recorded calls to the test's
    // thread.
    if (R().OnOwnThread()) {
      Log("wkeIsDirty");
    } else {
      ++R().renderThreadPolls;
    }
    return R().dirty;
  };
  api.wkeSetDirty = [](wkeWebView view, bool dirty) {
    Seen(view);
    Log("wkeSetDirty", dirty);
    R().dirty = dirty;
  };
  api.wkePaint2 = [](wkeWebView view, void* bits, int pitch) {
    Seen(view);
    // Painting clears dirty, so wkeIsDirty answers false until wkeSetDirty sets it again.
    Log("wkePaint2", pitch);
    R().lastPaintBits = bits;
    R().dirty = false;
  };
  api.wkeOnPaintUpdated = [](wkeWebView view, wkePaintUpdatedCallback callback, void* param) {
    Seen(view);
    Log("wkeOnPaintUpdated");
    // The bridge and its user data are kept by callback kind, so a test can invoke the host's
    // bridge directly.
    R().callbacks[kPaintUpdatedCallback] = reinterpret_cast<void*>(callback);
    R().userData[kPaintUpdatedCallback] = param;
  };
  api.wkeFireMouseEvent = [](wkeWebView view, unsigned message, int x, int y, unsigned flags) {
    Seen(view);
    Log("wkeFireMouseEvent", message, x, y, flags);
    return R().fireResult;
  };
  api.wkeFireContextMenuEvent = [](wkeWebView view, int x, int y, unsigned flags) {
    Seen(view);
    Log("wkeFireContextMenuEvent", x, y, flags);
    return R().fireResult;
  };
  api.wkeFireMouseWheelEvent = [](wkeWebView view, int x, int y, int delta, unsigned flags) {
    Seen(view);
    Log("wkeFireMouseWheelEvent", x, y, delta, flags);
    return R().fireResult;
  };
  api.wkeFireKeyUpEvent = [](wkeWebView view, unsigned key, unsigned flags, bool system) {
    Seen(view);
    Log("wkeFireKeyUpEvent", key, flags, system);
    return R().fireResult;
  };
  api.wkeFireKeyDownEvent = [](wkeWebView view, unsigned key, unsigned flags, bool system) {
    Seen(view);
    Log("wkeFireKeyDownEvent", key, flags, system);
    return R().fireResult;
  };
  api.wkeFireKeyPressEvent = [](wkeWebView view, unsigned key, unsigned flags, bool system) {
    Seen(view);
    Log("wkeFireKeyPressEvent", key, flags, system);
    return R().fireResult;
  };
  api.wkeSetFocus = [](wkeWebView view) { Seen(view); Log("wkeSetFocus"); };
  api.wkeKillFocus = [](wkeWebView view) { Seen(view); Log("wkeKillFocus"); };
  api.wkeGetCaretRect = [](wkeWebView view) {
    Seen(view);
    Log("wkeGetCaretRect");
    return R().caret;
  };
// Each registration export gets the same body: check the view, log the export's name, and keep the
// callback and its user data under its kind.
#define CORVALA_RECORD_REGISTRATION(entry, kind, type)        \
  api.entry = [](wkeWebView view, type callback, void* param) { \
    Seen(view);                                                 \
    Log(#entry);                                                \
    R().callbacks[kind] = reinterpret_cast<void*>(callback);    \
    R().userData[kind] = param;                                 \
  };
  CORVALA_RECORD_REGISTRATION(wkeOnTitleChanged, kTitleChangedCallback, wkeTitleChangedCallback)
  CORVALA_RECORD_REGISTRATION(wkeOnURLChanged, kUrlChangedCallback, wkeURLChangedCallback)
  CORVALA_RECORD_REGISTRATION(wkeOnAlertBox, kAlertBoxCallback, wkeAlertBoxCallback)
  CORVALA_RECORD_REGISTRATION(wkeOnConfirmBox, kConfirmBoxCallback, wkeConfirmBoxCallback)
  CORVALA_RECORD_REGISTRATION(wkeOnPromptBox, kPromptBoxCallback, wkePromptBoxCallback)
  CORVALA_RECORD_REGISTRATION(wkeOnConsoleMessage, kConsoleMessageCallback, wkeConsoleMessageCallback)
  CORVALA_RECORD_REGISTRATION(wkeOnNavigation, kNavigationCallback, wkeNavigationCallback)
  CORVALA_RECORD_REGISTRATION(wkeOnCreateView, kCreateViewCallback, wkeCreateViewCallback)
  CORVALA_RECORD_REGISTRATION(wkeOnDocumentReady, kDocumentReadyCallback, wkeDocumentReadyCallback)
  CORVALA_RECORD_REGISTRATION(wkeOnLoadingFinish, kLoadingFinishCallback, wkeLoadingFinishCallback)
#undef CORVALA_RECORD_REGISTRATION
  api.wkeGetStringW = [](wkeString string) -> const wchar_t* {
    // An engine string here is a pointer to wide text, as String makes it; null reads back as
    // empty.
    return string ? reinterpret_cast<const wchar_t*>(string) : L"";
  };
  api.wkeSetStringW = [](wkeString, const wchar_t* text, size_t length) {
    Log("wkeSetStringW", length);
    // Copies exactly length characters, so text must hold at least that many; no view is involved.
    R().storedString.assign(text, length);
  };
  api.wkeJSBindFunction = [](const char* name, jsNativeFunction function, unsigned argCount) {
    Log("wkeJSBindFunction", name, argCount);
    // Only the latest binding is kept; each call overwrites name, function and count.
    R().boundName = name;
    R().boundFunction = function;
    R().boundArgCount = argCount;
  };
  api.wkeRunJS = [](wkeWebView view, const char* script) {
    Seen(view);
    // The narrow script is part of the logged call, while the wide variant below puts its script
    // in lastWideArgument instead.
    Log("wkeRunJS", script);
    return R().runJsResult;
  };
  api.wkeRunJSW = [](wkeWebView view, const wchar_t* script) {
    Seen(view);
    Log("wkeRunJSW");
    Wide(script);
    return R().runJsResult;
  };
}

RecordingEngine::~RecordingEngine() {
  // Puts back the table saved at construction, and active_ goes back to null.
  Wke() = saved_;
  active_ = nullptr;
}

void RecordingEngine::Record(std::string call) { calls.push_back(std::move(call)); }

std::vector<std::string> RecordingEngine::TakeCalls() {
  std::vector<std::string> taken;
  // Swapping hands over the calls and leaves the vector empty for the next batch.
  taken.swap(calls);
  return taken;
}

}  // namespace corvala::web_view::testing
