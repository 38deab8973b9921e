// Exports: views, loading, painting, input, history, editing, cookies,
// volume, zoom and notifications.
#include <cmath>

#include "platform/web_engine/export_guard.h"
#include "platform/web_engine/utf8.h"

using wke::OnView;
using wke::View;
using wke::WideArg;

WKE_API wkeWebView WKE_CALL wkeCreateWebView() {
  try {
    // An exception while constructing the view comes back as a null handle rather than leaving the
    // DLL.
    return (new View())->handle();
  } catch (...) {
    return nullptr;
  }
}

WKE_API void WKE_CALL wkeDestroyWebView(wkeWebView handle) {
  View* v = reinterpret_cast<View*>(handle);
  try {
    // Null, unknown or already marked handles return at once, so destroying the same handle twice
    // does nothing.
    if (!v || !wke::EngineState::Get().IsLive(v) || v->destroyPending) return;
    // Gone for every other thread at once; freed when no call of its own
    // is under way.
    wke::EngineState::Get().RemoveView(v);
    // callDepth above 0 means a ViewCall for this view is on the stack, as when a host destroys
    // the view from its own callback; deleting now would leave that call on freed memory, so the
    // last ViewCall destructor deletes it.
    if (v->callDepth > 0) v->destroyPending = true;
    else delete v;
  } catch (...) {
  }
}

WKE_API void WKE_CALL wkeSetHostWindow(wkeWebView view, HWND window) {
  // Every export that uses OnView returns its fallback for a dead or pending handle and for any
  // exception thrown by the view.
  OnView(view, [&](View& v) { v.SetHostWindow(window); });
}

WKE_API void WKE_CALL wkeSetTransparent(wkeWebView view, bool transparent) {
  OnView(view, [&](View& v) { v.SetTransparent(transparent); });
}

WKE_API void WKE_CALL wkeLoadURLW(wkeWebView view, const wchar_t* url) {
  // wkeLoadURLW, wkeLoadFileW and wkeLoadW all pass the address to LoadAddress as OTHER; only
  // wkePostURLW reports a form submit.
  OnView(view, [&](View& v) { v.LoadAddress(WideArg(url), WKE_NAVIGATION_TYPE_OTHER); });
}

WKE_API void WKE_CALL wkePostURLW(wkeWebView view, const wchar_t* url, const char*, int) {
  // Local files take no request body: a post loads the address.
  OnView(view, [&](View& v) { v.LoadAddress(WideArg(url), WKE_NAVIGATION_TYPE_FORMSUBMIT); });
}

WKE_API void WKE_CALL wkeLoadHTMLW(wkeWebView view, const wchar_t* html) {
  // WideArg turns a null pointer into an empty string, here and in every export that uses it.
  OnView(view, [&](View& v) { v.LoadHtml(WideArg(html)); });
}

WKE_API void WKE_CALL wkeLoadFileW(wkeWebView view, const wchar_t* path) {
  OnView(view, [&](View& v) { v.LoadAddress(WideArg(path), WKE_NAVIGATION_TYPE_OTHER); });
}

WKE_API void WKE_CALL wkeLoadW(wkeWebView view, const wchar_t* address) {
  OnView(view, [&](View& v) { v.LoadAddress(WideArg(address), WKE_NAVIGATION_TYPE_OTHER); });
}

WKE_API void WKE_CALL wkeSetUserAgentW(wkeWebView view, const wchar_t* agent) {
  // The agent is stored as UTF-8; a null agent becomes an empty one.
  OnView(view, [&](View& v) { v.SetUserAgent(wke::WideToUtf8(WideArg(agent))); });
}

WKE_API bool WKE_CALL wkeIsLoading(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.loading(); });
}

WKE_API bool WKE_CALL wkeIsLoadingSucceeded(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.loadingSucceeded(); });
}

WKE_API bool WKE_CALL wkeIsLoadingFailed(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.loadingFailed(); });
}

WKE_API bool WKE_CALL wkeIsLoadingCompleted(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.loadingCompleted(); });
}

WKE_API bool WKE_CALL wkeIsDocumentReady(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.documentReady(); });
}

WKE_API void WKE_CALL wkeStopLoading(wkeWebView view) {
  OnView(view, [](View& v) { v.StopLoading(); });
}

WKE_API void WKE_CALL wkeReload(wkeWebView view) {
  OnView(view, [](View& v) { v.ReloadPage(); });
}

WKE_API const wchar_t* WKE_CALL wkeGetTitleW(wkeWebView view) {
  // The pointer comes from the view; a dead handle gets the empty literal instead.
  return OnView(view, static_cast<const wchar_t*>(L""), [](View& v) { return v.TitleW(); });
}

WKE_API const wchar_t* WKE_CALL wkeGetURLW(wkeWebView view) {
  return OnView(view, static_cast<const wchar_t*>(L""), [](View& v) { return v.UrlW(); });
}

WKE_API void WKE_CALL wkeResize(wkeWebView view, int width, int height) {
  OnView(view, [&](View& v) { v.Resize(width, height); });
}

// The three polled calls may come from the host's render-loop thread: they
// look the view up under the registry lock and read atomics only.
WKE_API int WKE_CALL wkeGetWidth(wkeWebView view) {
  auto& state = wke::EngineState::Get();
  // IsLiveLocked is called with viewLock held, and the lock stays held through the read; no
  // ViewCall is made, so callDepth is never touched from the render thread.
  std::lock_guard<std::mutex> lock(state.viewLock());
  View* v = reinterpret_cast<View*>(view);
  // A view already marked for destruction has left the registry, so it reads as 0 here.
  return state.IsLiveLocked(v) ? v->Width() : 0;
}

WKE_API int WKE_CALL wkeGetHeight(wkeWebView view) {
  auto& state = wke::EngineState::Get();
  std::lock_guard<std::mutex> lock(state.viewLock());
  View* v = reinterpret_cast<View*>(view);
  return state.IsLiveLocked(v) ? v->Height() : 0;
}

WKE_API bool WKE_CALL wkeIsDirty(wkeWebView view) {
  auto& state = wke::EngineState::Get();
  std::lock_guard<std::mutex> lock(state.viewLock());
  View* v = reinterpret_cast<View*>(view);
  // IsDirty is read only when the view is live, thanks to the short-circuit.
  return state.IsLiveLocked(v) && v->IsDirty();
}

WKE_API int WKE_CALL wkeGetContentWidth(wkeWebView view) {
  // Content size takes the OnView path with ViewCall counting, not the lock-only path of the three
  // calls above.
  return OnView(view, 0, [](View& v) { return v.ContentWidthPx(); });
}

WKE_API int WKE_CALL wkeGetContentHeight(wkeWebView view) {
  return OnView(view, 0, [](View& v) { return v.ContentHeightPx(); });
}

WKE_API void WKE_CALL wkeSetDirty(wkeWebView view, bool dirty) {
  OnView(view, [&](View& v) { v.SetDirty(dirty); });
}

WKE_API void WKE_CALL wkePaint2(wkeWebView view, void* bits, int pitch) {
  // bits and pitch reach Paint unchanged; nothing here checks them.
  OnView(view, [&](View& v) { v.Paint(bits, pitch); });
}

WKE_API void WKE_CALL wkeOnPaintUpdated(wkeWebView view, wkePaintUpdatedCallback callback, void* param) {
  // The callback and its param are stored as one pair, replacing any earlier pair; a null callback
  // is stored as given.
  OnView(view, [&](View& v) { v.callbacks().paint = {callback, param}; });
}

WKE_API bool WKE_CALL wkeFireMouseEvent(wkeWebView view, unsigned int message, int x, int y, unsigned int flags) {
  // false comes back both for a dead handle and when the view declines the event, and a caller
  // cannot tell the two apart.
  return OnView(view, false, [&](View& v) { return v.MouseEvent(message, x, y, flags); });
}

WKE_API bool WKE_CALL wkeFireContextMenuEvent(wkeWebView view, int x, int y, unsigned int) {
  // The flags are dropped here, and the systemKey argument is dropped by the three key calls
  // below.
  return OnView(view, false, [&](View& v) { return v.ContextMenu(x, y); });
}

WKE_API bool WKE_CALL wkeFireMouseWheelEvent(wkeWebView view, int x, int y, int delta, unsigned int flags) {
  return OnView(view, false, [&](View& v) { return v.Wheel(x, y, delta, flags); });
}

WKE_API bool WKE_CALL wkeFireKeyUpEvent(wkeWebView view, unsigned int key, unsigned int flags, bool) {
  return OnView(view, false, [&](View& v) { return v.KeyUp(key, flags); });
}

WKE_API bool WKE_CALL wkeFireKeyDownEvent(wkeWebView view, unsigned int key, unsigned int flags, bool) {
  return OnView(view, false, [&](View& v) { return v.KeyDown(key, flags); });
}

WKE_API bool WKE_CALL wkeFireKeyPressEvent(wkeWebView view, unsigned int charCode, unsigned int flags, bool) {
  return OnView(view, false, [&](View& v) { return v.KeyPress(charCode, flags); });
}

WKE_API void WKE_CALL wkeSetFocus(wkeWebView view) {
  // Setting and killing focus share View::Focus, with true and false.
  OnView(view, [](View& v) { v.Focus(true); });
}

WKE_API void WKE_CALL wkeKillFocus(wkeWebView view) {
  OnView(view, [](View& v) { v.Focus(false); });
}

WKE_API wkeRect WKE_CALL wkeGetCaretRect(wkeWebView view) {
  // A dead handle gets an all-zero rectangle.
  return OnView(view, wkeRect{0, 0, 0, 0}, [](View& v) { return v.CaretRect(); });
}

WKE_API bool WKE_CALL wkeCanGoBack(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.CanGoBack(); });
}

WKE_API bool WKE_CALL wkeGoBack(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.GoBack(); });
}

WKE_API bool WKE_CALL wkeCanGoForward(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.CanGoForward(); });
}

WKE_API bool WKE_CALL wkeGoForward(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.GoForward(); });
}

WKE_API void WKE_CALL wkeEditorSelectAll(wkeWebView view) {
  OnView(view, [](View& v) { v.SelectAll(); });
}

WKE_API void WKE_CALL wkeEditorCopy(wkeWebView view) {
  OnView(view, [](View& v) { v.Copy(); });
}

WKE_API void WKE_CALL wkeEditorCut(wkeWebView view) {
  OnView(view, [](View& v) { v.Cut(); });
}

WKE_API void WKE_CALL wkeEditorPaste(wkeWebView view) {
  OnView(view, [](View& v) { v.Paste(); });
}

WKE_API void WKE_CALL wkeEditorDelete(wkeWebView view) {
  OnView(view, [](View& v) { v.DeleteSelection(); });
}

WKE_API void WKE_CALL wkeSetEditable(wkeWebView view, bool editable) {
  OnView(view, [&](View& v) { v.SetEditable(editable); });
}

WKE_API const wchar_t* WKE_CALL wkeGetCookieW(wkeWebView view) {
  return OnView(view, static_cast<const wchar_t*>(L""), [](View& v) { return v.CookieW(); });
}

WKE_API void WKE_CALL wkeSetCookieEnabled(wkeWebView view, bool enable) {
  OnView(view, [&](View& v) { v.SetCookieEnabled(enable); });
}

WKE_API bool WKE_CALL wkeIsCookieEnabled(wkeWebView view) {
  return OnView(view, false, [](View& v) { return v.cookieEnabled(); });
}

WKE_API void WKE_CALL wkeSetMediaVolume(wkeWebView view, float volume) {
  // The volume is passed on as given; no range is enforced here.
  OnView(view, [&](View& v) { v.SetMediaVolume(volume); });
}

WKE_API float WKE_CALL wkeMediaVolume(wkeWebView view) {
  return OnView(view, 0.0f, [](View& v) { return v.mediaVolume(); });
}

WKE_API void WKE_CALL wkeSetZoomFactor(wkeWebView view, float factor) {
  // The factor is passed on unchecked, and wkeGetZoomFactor reads 0.0f for a dead handle.
  OnView(view, [&](View& v) { v.SetZoom(factor); });
}

WKE_API float WKE_CALL wkeGetZoomFactor(wkeWebView view) {
  return OnView(view, 0.0f, [](View& v) { return v.zoom(); });
}

// Each expansion defines one registration export that stores the callback and param pair in the
// named slot of the view's callbacks.
#define WKE_REGISTRATION(Export, Type, slot)                                      \
  WKE_API void WKE_CALL Export(wkeWebView view, Type callback, void* param) {      \
    OnView(view, [&](View& v) { v.callbacks().slot = {callback, param}; });        \
  }

// Each registration replaces only its own slot's earlier pair and leaves the other slots as they
// were.
WKE_REGISTRATION(wkeOnTitleChanged, wkeTitleChangedCallback, title)
WKE_REGISTRATION(wkeOnURLChanged, wkeURLChangedCallback, url)
WKE_REGISTRATION(wkeOnAlertBox, wkeAlertBoxCallback, alert)
WKE_REGISTRATION(wkeOnConfirmBox, wkeConfirmBoxCallback, confirm)
WKE_REGISTRATION(wkeOnPromptBox, wkePromptBoxCallback, prompt)
WKE_REGISTRATION(wkeOnConsoleMessage, wkeConsoleMessageCallback, console)
WKE_REGISTRATION(wkeOnNavigation, wkeNavigationCallback, navigation)
WKE_REGISTRATION(wkeOnCreateView, wkeCreateViewCallback, createView)
WKE_REGISTRATION(wkeOnDocumentReady, wkeDocumentReadyCallback, documentReady)
WKE_REGISTRATION(wkeOnLoadingFinish, wkeLoadingFinishCallback, loadingFinish)
