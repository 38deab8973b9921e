#pragma once
// wke.dll: the small browser engine the launcher carries for its navigation
// page. It loads local pages (HTML, CSS, scripts on an embedded ECMAScript
// engine), lays them out, paints them into a 32-bit top-down pixel buffer and
// takes the host window's mouse, key and focus input.
//
// Calling convention: every export and every callback is __cdecl, so the
// exported names stay undecorated on both targets. Strings handed to the
// engine as wchar_t are zero-terminated UTF-16; 8-bit strings are UTF-8.
//
// Threads: a view belongs to the thread that created it. wkeIsDirty,
// wkeGetWidth and wkeGetHeight may also be called from another thread (the
// host's render loop polls them); a view handle that has been destroyed is
// answered with false / 0 there and ignored by every other export.
#include <stddef.h>
#include <windows.h>

#if defined(WKE_BUILDING_DLL)
#define WKE_API extern "C" __declspec(dllexport)
#else
#define WKE_API extern "C" __declspec(dllimport)
#endif
#define WKE_CALL __cdecl

// ---- handles and values --------------------------------------------------

typedef struct wkeWebViewObject* wkeWebView;     // one view; 0 is none
typedef struct wkeStringObject* wkeString;       // an engine-owned string
typedef struct jsExecStateObject* jsExecState;   // a view's script state
typedef long long jsValue;                        // 64-bit script value

typedef struct wkeRect {
  int x;
  int y;
  int w;
  int h;
} wkeRect;

// Key flags of the key events: bit 14 of the key message's high word (the
// key was down before) and bit 8 (an extended key).
enum wkeKeyFlags {
  WKE_EXTENDED = 0x0100,
  WKE_REPEAT = 0x4000,
};

// Mouse flags of the mouse and wheel events: the MK_* bits with the same
// values.
enum wkeMouseFlags {
  WKE_LBUTTON = 0x01,
  WKE_RBUTTON = 0x02,
  WKE_SHIFT = 0x04,
  WKE_CONTROL = 0x08,
  WKE_MBUTTON = 0x10,
};

// wkeFireMouseEvent takes the window message of the mouse action.
enum wkeMouseMessage {
  WKE_MSG_MOUSEMOVE = 0x0200,
  WKE_MSG_LBUTTONDOWN = 0x0201,
  WKE_MSG_LBUTTONUP = 0x0202,
  WKE_MSG_LBUTTONDBLCLK = 0x0203,
  WKE_MSG_RBUTTONDOWN = 0x0204,
  WKE_MSG_RBUTTONUP = 0x0205,
  WKE_MSG_RBUTTONDBLCLK = 0x0206,
  WKE_MSG_MBUTTONDOWN = 0x0207,
  WKE_MSG_MBUTTONUP = 0x0208,
  WKE_MSG_MBUTTONDBLCLK = 0x0209,
};

// ---- start-up settings ---------------------------------------------------

enum wkeProxyType {
  WKE_PROXY_NONE = 0,
  WKE_PROXY_HTTP = 1,
  WKE_PROXY_SOCKS4 = 2,
  WKE_PROXY_SOCKS4A = 3,
  WKE_PROXY_SOCKS5 = 4,
  WKE_PROXY_SOCKS5HOSTNAME = 5,
};

typedef struct wkeProxy {
  int type;                 // wkeProxyType
  char hostname[100];       // UTF-8, zero-terminated
  int port;
  char username[50];        // UTF-8, zero-terminated
  char password[50];        // UTF-8, zero-terminated
} wkeProxy;

enum wkeSettingMask {
  WKE_SETTING_PROXY = 1,
  WKE_SETTING_COOKIE_FILE_PATH = 2,
};

// 1236 bytes: the proxy at 0, the cookie file path (8-bit, zero-terminated)
// at 208, the mask at 1232.
typedef struct wkeSettings {
  wkeProxy proxy;
  char cookieFilePath[1024];
  unsigned int mask;        // wkeSettingMask bits
} wkeSettings;

// ---- records handed to callbacks -----------------------------------------

enum wkeNavigationType {
  WKE_NAVIGATION_TYPE_LINKCLICK = 0,
  WKE_NAVIGATION_TYPE_FORMSUBMIT = 1,
  WKE_NAVIGATION_TYPE_BACKFORWARD = 2,
  WKE_NAVIGATION_TYPE_RELOAD = 3,
  WKE_NAVIGATION_TYPE_FORMRESUBMIT = 4,
  WKE_NAVIGATION_TYPE_OTHER = 5,
};

enum wkeLoadingResult {
  WKE_LOADING_SUCCEEDED = 0,
  WKE_LOADING_FAILED = 1,
  WKE_LOADING_CANCELED = 2,
};

enum wkeMessageSource {
  WKE_MESSAGE_SOURCE_HTML = 0,
  WKE_MESSAGE_SOURCE_XML = 1,
  WKE_MESSAGE_SOURCE_JS = 2,
  WKE_MESSAGE_SOURCE_NETWORK = 3,
  WKE_MESSAGE_SOURCE_CONSOLE_API = 4,
  WKE_MESSAGE_SOURCE_OTHER = 5,
};

enum wkeMessageType {
  WKE_MESSAGE_TYPE_LOG = 0,
  WKE_MESSAGE_TYPE_DIR = 1,
  WKE_MESSAGE_TYPE_TRACE = 2,
  WKE_MESSAGE_TYPE_ASSERT = 3,
};

enum wkeMessageLevel {
  WKE_MESSAGE_LEVEL_DEBUG = 0,
  WKE_MESSAGE_LEVEL_LOG = 1,
  WKE_MESSAGE_LEVEL_INFO = 2,
  WKE_MESSAGE_LEVEL_WARNING = 3,
  WKE_MESSAGE_LEVEL_ERROR = 4,
};

// 24 bytes on the 32-bit target.
typedef struct wkeConsoleMessage {
  int source;               // wkeMessageSource
  int type;                 // wkeMessageType
  int level;                // wkeMessageLevel
  wkeString message;
  wkeString url;            // the script's address; empty for inline code
  unsigned int lineNumber;  // 1-based; 0 when unknown
} wkeConsoleMessage;

typedef struct wkeNewViewInfo {
  int navigationType;       // wkeNavigationType
  wkeString url;
  wkeString target;
  int x;
  int y;
  int width;
  int height;
  bool menuBarVisible;
  bool statusBarVisible;
  bool toolBarVisible;
  bool locationBarVisible;
  bool scrollbarsVisible;
  bool resizable;
  bool fullscreen;
} wkeNewViewInfo;

// 12 bytes on the 32-bit target.
typedef struct wkeDocumentReadyInfo {
  wkeString url;
  jsExecState frameJSState;
  jsExecState mainFrameJSState;
} wkeDocumentReadyInfo;

// ---- callbacks -----------------------------------------------------------

typedef void(WKE_CALL* wkeTitleChangedCallback)(wkeWebView view, void* param,
                                                wkeString title);
typedef void(WKE_CALL* wkeURLChangedCallback)(wkeWebView view, void* param,
                                              wkeString url);
typedef void(WKE_CALL* wkePaintUpdatedCallback)(wkeWebView view, void* param,
                                                HDC hdc, int x, int y, int cx,
                                                int cy);
typedef void(WKE_CALL* wkeAlertBoxCallback)(wkeWebView view, void* param,
                                            wkeString msg);
typedef bool(WKE_CALL* wkeConfirmBoxCallback)(wkeWebView view, void* param,
                                              wkeString msg);
// The answer goes into `result` with wkeSetStringW. The prompt counts as
// answered when the callback returns true or has set the result string.
typedef bool(WKE_CALL* wkePromptBoxCallback)(wkeWebView view, void* param,
                                             wkeString msg,
                                             wkeString defaultResult,
                                             wkeString result);
typedef void(WKE_CALL* wkeConsoleMessageCallback)(
    wkeWebView view, void* param, const wkeConsoleMessage* message);
// Returns false to stop the navigation.
typedef bool(WKE_CALL* wkeNavigationCallback)(wkeWebView view, void* param,
                                              int navigationType,
                                              wkeString url);
// Returns the view that shows the new window, or 0 for none.
typedef wkeWebView(WKE_CALL* wkeCreateViewCallback)(
    wkeWebView view, void* param, const wkeNewViewInfo* info);
typedef void(WKE_CALL* wkeDocumentReadyCallback)(
    wkeWebView view, void* param, const wkeDocumentReadyInfo* info);
typedef void(WKE_CALL* wkeLoadingFinishCallback)(wkeWebView view, void* param,
                                                 wkeString url, int result,
                                                 wkeString failedReason);

// A bound native script function; it reads its arguments with wkeJSParam.
typedef jsValue(WKE_CALL* jsNativeFunction)(jsExecState es);

// ---- engine ----------------------------------------------------------------

WKE_API void WKE_CALL wkeInitialize();
WKE_API void WKE_CALL wkeInitializeEx(const wkeSettings* settings);
WKE_API void WKE_CALL wkeFinalize();
WKE_API unsigned int WKE_CALL wkeVersion();

// ---- views -----------------------------------------------------------------

WKE_API wkeWebView WKE_CALL wkeCreateWebView();
WKE_API void WKE_CALL wkeDestroyWebView(wkeWebView view);
WKE_API void WKE_CALL wkeSetHostWindow(wkeWebView view, HWND window);
WKE_API void WKE_CALL wkeSetTransparent(wkeWebView view, bool transparent);

// Loading. Addresses are local file paths or file: URLs; other schemes fail
// to load (the engine does not reach the network). "javascript:" runs code.
WKE_API void WKE_CALL wkeLoadURLW(wkeWebView view, const wchar_t* url);
WKE_API void WKE_CALL wkePostURLW(wkeWebView view, const wchar_t* url,
                                  const char* postData, int postLength);
WKE_API void WKE_CALL wkeLoadHTMLW(wkeWebView view, const wchar_t* html);
WKE_API void WKE_CALL wkeLoadFileW(wkeWebView view, const wchar_t* path);
WKE_API void WKE_CALL wkeLoadW(wkeWebView view, const wchar_t* address);
WKE_API void WKE_CALL wkeSetUserAgentW(wkeWebView view, const wchar_t* agent);
WKE_API bool WKE_CALL wkeIsLoading(wkeWebView view);
WKE_API bool WKE_CALL wkeIsLoadingSucceeded(wkeWebView view);
WKE_API bool WKE_CALL wkeIsLoadingFailed(wkeWebView view);
WKE_API bool WKE_CALL wkeIsLoadingCompleted(wkeWebView view);
WKE_API bool WKE_CALL wkeIsDocumentReady(wkeWebView view);
WKE_API void WKE_CALL wkeStopLoading(wkeWebView view);
WKE_API void WKE_CALL wkeReload(wkeWebView view);
// The returned strings stay valid until the next call of the same export on
// the same view.
WKE_API const wchar_t* WKE_CALL wkeGetTitleW(wkeWebView view);
WKE_API const wchar_t* WKE_CALL wkeGetURLW(wkeWebView view);

// Geometry and painting.
WKE_API void WKE_CALL wkeResize(wkeWebView view, int width, int height);
WKE_API int WKE_CALL wkeGetWidth(wkeWebView view);
WKE_API int WKE_CALL wkeGetHeight(wkeWebView view);
WKE_API int WKE_CALL wkeGetContentWidth(wkeWebView view);
WKE_API int WKE_CALL wkeGetContentHeight(wkeWebView view);
// True when the picture changed since the last wkePaint2.
WKE_API bool WKE_CALL wkeIsDirty(wkeWebView view);
WKE_API void WKE_CALL wkeSetDirty(wkeWebView view, bool dirty);
// Paints the whole view into `bits`: width x height 32-bit pixels (blue,
// green, red, alpha), rows top to bottom, `pitch` bytes a row (0: width * 4).
WKE_API void WKE_CALL wkePaint2(wkeWebView view, void* bits, int pitch);
WKE_API void WKE_CALL wkeOnPaintUpdated(wkeWebView view,
                                        wkePaintUpdatedCallback callback,
                                        void* param);

// Input. Each returns whether the page handled the event.
WKE_API bool WKE_CALL wkeFireMouseEvent(wkeWebView view, unsigned int message,
                                        int x, int y, unsigned int flags);
WKE_API bool WKE_CALL wkeFireContextMenuEvent(wkeWebView view, int x, int y,
                                              unsigned int flags);
WKE_API bool WKE_CALL wkeFireMouseWheelEvent(wkeWebView view, int x, int y,
                                             int delta, unsigned int flags);
WKE_API bool WKE_CALL wkeFireKeyUpEvent(wkeWebView view,
                                        unsigned int virtualKeyCode,
                                        unsigned int flags, bool systemKey);
WKE_API bool WKE_CALL wkeFireKeyDownEvent(wkeWebView view,
                                          unsigned int virtualKeyCode,
                                          unsigned int flags, bool systemKey);
WKE_API bool WKE_CALL wkeFireKeyPressEvent(wkeWebView view,
                                           unsigned int charCode,
                                           unsigned int flags, bool systemKey);
WKE_API void WKE_CALL wkeSetFocus(wkeWebView view);
WKE_API void WKE_CALL wkeKillFocus(wkeWebView view);
WKE_API wkeRect WKE_CALL wkeGetCaretRect(wkeWebView view);

// History.
WKE_API bool WKE_CALL wkeCanGoBack(wkeWebView view);
WKE_API bool WKE_CALL wkeGoBack(wkeWebView view);
WKE_API bool WKE_CALL wkeCanGoForward(wkeWebView view);
WKE_API bool WKE_CALL wkeGoForward(wkeWebView view);

// Editing. Copy puts the selected text on the clipboard; with no selection
// it does nothing. Cut, paste and delete change the page only while it is
// editable.
WKE_API void WKE_CALL wkeEditorSelectAll(wkeWebView view);
WKE_API void WKE_CALL wkeEditorCopy(wkeWebView view);
WKE_API void WKE_CALL wkeEditorCut(wkeWebView view);
WKE_API void WKE_CALL wkeEditorPaste(wkeWebView view);
WKE_API void WKE_CALL wkeEditorDelete(wkeWebView view);
WKE_API void WKE_CALL wkeSetEditable(wkeWebView view, bool editable);

// Cookies of the page (document.cookie), as "name=value; name=value".
WKE_API const wchar_t* WKE_CALL wkeGetCookieW(wkeWebView view);
WKE_API void WKE_CALL wkeSetCookieEnabled(wkeWebView view, bool enable);
WKE_API bool WKE_CALL wkeIsCookieEnabled(wkeWebView view);

// Media volume 0 to 1 (kept; the engine plays no media) and page zoom.
WKE_API void WKE_CALL wkeSetMediaVolume(wkeWebView view, float volume);
WKE_API float WKE_CALL wkeMediaVolume(wkeWebView view);
WKE_API void WKE_CALL wkeSetZoomFactor(wkeWebView view, float factor);
WKE_API float WKE_CALL wkeGetZoomFactor(wkeWebView view);

// Notifications. `param` comes back unchanged as the callback's second
// argument; a 0 callback removes the registration.
WKE_API void WKE_CALL wkeOnTitleChanged(wkeWebView view,
                                        wkeTitleChangedCallback callback,
                                        void* param);
WKE_API void WKE_CALL wkeOnURLChanged(wkeWebView view,
                                      wkeURLChangedCallback callback,
                                      void* param);
WKE_API void WKE_CALL wkeOnAlertBox(wkeWebView view,
                                    wkeAlertBoxCallback callback, void* param);
WKE_API void WKE_CALL wkeOnConfirmBox(wkeWebView view,
                                      wkeConfirmBoxCallback callback,
                                      void* param);
WKE_API void WKE_CALL wkeOnPromptBox(wkeWebView view,
                                     wkePromptBoxCallback callback,
                                     void* param);
WKE_API void WKE_CALL wkeOnConsoleMessage(wkeWebView view,
                                          wkeConsoleMessageCallback callback,
                                          void* param);
WKE_API void WKE_CALL wkeOnNavigation(wkeWebView view,
                                      wkeNavigationCallback callback,
                                      void* param);
WKE_API void WKE_CALL wkeOnCreateView(wkeWebView view,
                                      wkeCreateViewCallback callback,
                                      void* param);
WKE_API void WKE_CALL wkeOnDocumentReady(wkeWebView view,
                                         wkeDocumentReadyCallback callback,
                                         void* param);
WKE_API void WKE_CALL wkeOnLoadingFinish(wkeWebView view,
                                         wkeLoadingFinishCallback callback,
                                         void* param);

// ---- engine strings ----------------------------------------------------------

// The string's UTF-16 text; never 0 for a live string ("" for a 0 handle).
WKE_API const wchar_t* WKE_CALL wkeGetStringW(wkeString string);
WKE_API const char* WKE_CALL wkeGetString(wkeString string);   // UTF-8
// Replaces the string's text with the first `length` characters of `text`.
WKE_API void WKE_CALL wkeSetStringW(wkeString string, const wchar_t* text,
                                    size_t length);
WKE_API wkeString WKE_CALL wkeCreateStringW(const wchar_t* text,
                                            size_t length);
WKE_API void WKE_CALL wkeDeleteString(wkeString string);

// ---- scripts -----------------------------------------------------------------

// Binds a global script function in every view, present and future. The name
// is 8-bit (UTF-8; ASCII in practice); argCount is the function's length.
WKE_API void WKE_CALL wkeJSBindFunction(const char* name, jsNativeFunction fn,
                                        unsigned int argCount);
// Runs script in the view's page and returns the value of its last
// statement; a script that fails gives undefined and is reported through the
// console-message callback.
WKE_API jsValue WKE_CALL wkeRunJS(wkeWebView view, const char* script);
WKE_API jsValue WKE_CALL wkeRunJSW(wkeWebView view, const wchar_t* script);
WKE_API jsExecState WKE_CALL wkeGlobalExec(wkeWebView view);

enum jsType {
  JSTYPE_NUMBER = 0,
  JSTYPE_STRING = 1,
  JSTYPE_BOOLEAN = 2,
  JSTYPE_OBJECT = 3,
  JSTYPE_FUNCTION = 4,
  JSTYPE_UNDEFINED = 5,
  JSTYPE_NULL = 6,
};

// Arguments of the native function being called (index 0 first); an index
// past the arguments gives undefined.
WKE_API int WKE_CALL wkeJSParamCount(jsExecState es);
WKE_API jsValue WKE_CALL wkeJSParam(jsExecState es, int index);
WKE_API int WKE_CALL wkeJSTypeOf(jsExecState es, jsValue value);
// Script values are kept for a while after they were handed out (the last
// few thousand, within one page); an expired value reads as undefined.
WKE_API int WKE_CALL wkeJSToInt(jsExecState es, jsValue value);
WKE_API double WKE_CALL wkeJSToDouble(jsExecState es, jsValue value);
WKE_API bool WKE_CALL wkeJSToBool(jsExecState es, jsValue value);
// The value converted to a string; valid until a few more such calls.
WKE_API const wchar_t* WKE_CALL wkeJSToTempStringW(jsExecState es,
                                                   jsValue value);
WKE_API const char* WKE_CALL wkeJSToTempString(jsExecState es, jsValue value);
WKE_API jsValue WKE_CALL wkeJSUndefined(jsExecState es);
WKE_API jsValue WKE_CALL wkeJSNull(jsExecState es);
WKE_API jsValue WKE_CALL wkeJSInt(jsExecState es, int number);
WKE_API jsValue WKE_CALL wkeJSDouble(jsExecState es, double number);
WKE_API jsValue WKE_CALL wkeJSBool(jsExecState es, bool value);
WKE_API jsValue WKE_CALL wkeJSStringW(jsExecState es, const wchar_t* text);
WKE_API jsValue WKE_CALL wkeJSString(jsExecState es, const char* text);
