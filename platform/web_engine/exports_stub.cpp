/*
 * Defines the whole exported C interface with bodies that act on nothing: every setter, loader,
 * input and registration call ignores its arguments, and every query returns zero, false, null or
 * an empty string. No state is kept and no handle or pointer argument is read, so calls may come
 * in any order and with any values, null included. It defines the same exported names as
 * exports_engine.cpp, exports_script.cpp and exports_view.cpp, so one binary can link this file or
 * those, not both.
 */
#include "platform/web_engine/wke.h"

// Creates no engine state, so every later call behaves the same whether or not this or
// wkeInitializeEx ran first.
WKE_API void WKE_CALL wkeInitialize() {

}

WKE_API void WKE_CALL wkeInitializeEx(const wkeSettings* settings) {

}

WKE_API void WKE_CALL wkeFinalize() {

}

WKE_API unsigned int WKE_CALL wkeVersion() {
  return 0;
}

// No view is ever created; the null handle it returns is harmless, because none of the view calls
// below reads its handle.
WKE_API wkeWebView WKE_CALL wkeCreateWebView() {
  return nullptr;
}

// Accepts any handle, null or repeated, and frees nothing.
WKE_API void WKE_CALL wkeDestroyWebView(wkeWebView view) {

}

WKE_API void WKE_CALL wkeSetHostWindow(wkeWebView view, HWND window) {

}

WKE_API void WKE_CALL wkeSetTransparent(wkeWebView view, bool transparent) {

}

WKE_API void WKE_CALL wkeLoadURLW(wkeWebView view, const wchar_t* url) {

}

// postData and postLength are never read, so no request body is touched.
WKE_API void WKE_CALL wkePostURLW(wkeWebView view, const wchar_t* url, const char* postData, int postLength) {

}

WKE_API void WKE_CALL wkeLoadHTMLW(wkeWebView view, const wchar_t* html) {

}

WKE_API void WKE_CALL wkeLoadFileW(wkeWebView view, const wchar_t* path) {

}

WKE_API void WKE_CALL wkeLoadW(wkeWebView view, const wchar_t* address) {

}

WKE_API void WKE_CALL wkeSetUserAgentW(wkeWebView view, const wchar_t* agent) {

}

// This and the other loading and document-ready queries all return false, so a host that waits for
// loading to complete or the document to be ready waits forever.
WKE_API bool WKE_CALL wkeIsLoading(wkeWebView view) {
  return false;
}

WKE_API bool WKE_CALL wkeIsLoadingSucceeded(wkeWebView view) {
  return false;
}

WKE_API bool WKE_CALL wkeIsLoadingFailed(wkeWebView view) {
  return false;
}

WKE_API bool WKE_CALL wkeIsLoadingCompleted(wkeWebView view) {
  return false;
}

WKE_API bool WKE_CALL wkeIsDocumentReady(wkeWebView view) {
  return false;
}

WKE_API void WKE_CALL wkeStopLoading(wkeWebView view) {

}

WKE_API void WKE_CALL wkeReload(wkeWebView view) {

}

// Every string result points at a literal with static storage: it stays valid for the whole
// program and must not be freed.
WKE_API const wchar_t* WKE_CALL wkeGetTitleW(wkeWebView view) {
  return L"";
}

WKE_API const wchar_t* WKE_CALL wkeGetURLW(wkeWebView view) {
  return L"";
}

WKE_API void WKE_CALL wkeResize(wkeWebView view, int width, int height) {

}

// Width and height read 0 even after wkeResize, since no size is stored anywhere.
WKE_API int WKE_CALL wkeGetWidth(wkeWebView view) {
  return 0;
}

WKE_API int WKE_CALL wkeGetHeight(wkeWebView view) {
  return 0;
}

WKE_API int WKE_CALL wkeGetContentWidth(wkeWebView view) {
  return 0;
}

WKE_API int WKE_CALL wkeGetContentHeight(wkeWebView view) {
  return 0;
}

// Always false and not changed by wkeSetDirty, so a host that paints only dirty views never
// reaches wkePaint2.
WKE_API bool WKE_CALL wkeIsDirty(wkeWebView view) {
  return false;
}

WKE_API void WKE_CALL wkeSetDirty(wkeWebView view, bool dirty) {

}

// bits is not written, so the host's buffer keeps whatever it held before the call.
WKE_API void WKE_CALL wkePaint2(wkeWebView view, void* bits, int pitch) {

}

WKE_API void WKE_CALL wkeOnPaintUpdated(wkeWebView view, wkePaintUpdatedCallback callback, void* param) {

}

// Every input call returns false whatever the event, message, key or flags.
WKE_API bool WKE_CALL wkeFireMouseEvent(wkeWebView view, unsigned int message, int x, int y, unsigned int flags) {
  return false;
}

WKE_API bool WKE_CALL wkeFireContextMenuEvent(wkeWebView view, int x, int y, unsigned int flags) {
  return false;
}

WKE_API bool WKE_CALL wkeFireMouseWheelEvent(wkeWebView view, int x, int y, int delta, unsigned int flags) {
  return false;
}

WKE_API bool WKE_CALL wkeFireKeyUpEvent(wkeWebView view, unsigned int virtualKeyCode, unsigned int flags, bool systemKey) {
  return false;
}

WKE_API bool WKE_CALL wkeFireKeyDownEvent(wkeWebView view, unsigned int virtualKeyCode, unsigned int flags, bool systemKey) {
  return false;
}

WKE_API bool WKE_CALL wkeFireKeyPressEvent(wkeWebView view, unsigned int charCode, unsigned int flags, bool systemKey) {
  return false;
}

WKE_API void WKE_CALL wkeSetFocus(wkeWebView view) {

}

WKE_API void WKE_CALL wkeKillFocus(wkeWebView view) {

}

// The caret rectangle is all zero on every call.
WKE_API wkeRect WKE_CALL wkeGetCaretRect(wkeWebView view) {
  return wkeRect{0, 0, 0, 0};
}

// History queries and moves all return false, as nothing is ever loaded.
WKE_API bool WKE_CALL wkeCanGoBack(wkeWebView view) {
  return false;
}

WKE_API bool WKE_CALL wkeGoBack(wkeWebView view) {
  return false;
}

WKE_API bool WKE_CALL wkeCanGoForward(wkeWebView view) {
  return false;
}

WKE_API bool WKE_CALL wkeGoForward(wkeWebView view) {
  return false;
}

WKE_API void WKE_CALL wkeEditorSelectAll(wkeWebView view) {

}

WKE_API void WKE_CALL wkeEditorCopy(wkeWebView view) {

}

WKE_API void WKE_CALL wkeEditorCut(wkeWebView view) {

}

WKE_API void WKE_CALL wkeEditorPaste(wkeWebView view) {

}

WKE_API void WKE_CALL wkeEditorDelete(wkeWebView view) {

}

WKE_API void WKE_CALL wkeSetEditable(wkeWebView view, bool editable) {

}

WKE_API const wchar_t* WKE_CALL wkeGetCookieW(wkeWebView view) {
  return L"";
}

WKE_API void WKE_CALL wkeSetCookieEnabled(wkeWebView view, bool enable) {

}

WKE_API bool WKE_CALL wkeIsCookieEnabled(wkeWebView view) {
  return false;
}

WKE_API void WKE_CALL wkeSetMediaVolume(wkeWebView view, float volume) {

}

// Volume and zoom read 0.0f even right after their setters.
WKE_API float WKE_CALL wkeMediaVolume(wkeWebView view) {
  return 0.0f;
}

WKE_API void WKE_CALL wkeSetZoomFactor(wkeWebView view, float factor) {

}

WKE_API float WKE_CALL wkeGetZoomFactor(wkeWebView view) {
  return 0.0f;
}

// No registration stores its callback, so none is ever called and param is never handed back.
WKE_API void WKE_CALL wkeOnTitleChanged(wkeWebView view, wkeTitleChangedCallback callback, void* param) {

}

WKE_API void WKE_CALL wkeOnURLChanged(wkeWebView view, wkeURLChangedCallback callback, void* param) {

}

WKE_API void WKE_CALL wkeOnAlertBox(wkeWebView view, wkeAlertBoxCallback callback, void* param) {

}

WKE_API void WKE_CALL wkeOnConfirmBox(wkeWebView view, wkeConfirmBoxCallback callback, void* param) {

}

WKE_API void WKE_CALL wkeOnPromptBox(wkeWebView view, wkePromptBoxCallback callback, void* param) {

}

WKE_API void WKE_CALL wkeOnConsoleMessage(wkeWebView view, wkeConsoleMessageCallback callback, void* param) {

}

WKE_API void WKE_CALL wkeOnNavigation(wkeWebView view, wkeNavigationCallback callback, void* param) {

}

WKE_API void WKE_CALL wkeOnCreateView(wkeWebView view, wkeCreateViewCallback callback, void* param) {

}

WKE_API void WKE_CALL wkeOnDocumentReady(wkeWebView view, wkeDocumentReadyCallback callback, void* param) {

}

WKE_API void WKE_CALL wkeOnLoadingFinish(wkeWebView view, wkeLoadingFinishCallback callback, void* param) {

}

WKE_API const wchar_t* WKE_CALL wkeGetStringW(wkeString string) {
  return L"";
}

WKE_API const char* WKE_CALL wkeGetString(wkeString string) {
  return "";
}

WKE_API void WKE_CALL wkeSetStringW(wkeString string, const wchar_t* text, size_t length) {

}

// No string is created; the null result passed to wkeGetStringW, wkeSetStringW or wkeDeleteString
// does nothing, since they ignore their handle.
WKE_API wkeString WKE_CALL wkeCreateStringW(const wchar_t* text, size_t length) {
  return nullptr;
}

WKE_API void WKE_CALL wkeDeleteString(wkeString string) {

}

// The function is not kept, so no script can reach it.
WKE_API void WKE_CALL wkeJSBindFunction(const char* name, jsNativeFunction fn, unsigned int argCount) {

}

WKE_API jsValue WKE_CALL wkeRunJS(wkeWebView view, const char* script) {
  return 0;
}

WKE_API jsValue WKE_CALL wkeRunJSW(wkeWebView view, const wchar_t* script) {
  return 0;
}

// The null exec state is accepted by every script call below, as they never read es.
WKE_API jsExecState WKE_CALL wkeGlobalExec(wkeWebView view) {
  return nullptr;
}

WKE_API int WKE_CALL wkeJSParamCount(jsExecState es) {
  return 0;
}

WKE_API jsValue WKE_CALL wkeJSParam(jsExecState es, int index) {
  return 0;
}

WKE_API int WKE_CALL wkeJSTypeOf(jsExecState es, jsValue value) {
  return 0;
}

WKE_API int WKE_CALL wkeJSToInt(jsExecState es, jsValue value) {
  return 0;
}

WKE_API double WKE_CALL wkeJSToDouble(jsExecState es, jsValue value) {
  return 0.0;
}

WKE_API bool WKE_CALL wkeJSToBool(jsExecState es, jsValue value) {
  return false;
}

WKE_API const wchar_t* WKE_CALL wkeJSToTempStringW(jsExecState es, jsValue value) {
  return L"";
}

WKE_API const char* WKE_CALL wkeJSToTempString(jsExecState es, jsValue value) {
  return "";
}

WKE_API jsValue WKE_CALL wkeJSUndefined(jsExecState es) {
  return 0;
}

// Null returns 0, the same as undefined, and so do the bool, int, double and string makers below,
// so no value built here can be told apart from another.
WKE_API jsValue WKE_CALL wkeJSNull(jsExecState es) {
  return 0;
}

WKE_API jsValue WKE_CALL wkeJSInt(jsExecState es, int number) {
  return 0;
}

WKE_API jsValue WKE_CALL wkeJSDouble(jsExecState es, double number) {
  return 0;
}

WKE_API jsValue WKE_CALL wkeJSBool(jsExecState es, bool value) {
  return 0;
}

WKE_API jsValue WKE_CALL wkeJSStringW(jsExecState es, const wchar_t* text) {
  return 0;
}

WKE_API jsValue WKE_CALL wkeJSString(jsExecState es, const char* text) {
  return 0;
}
