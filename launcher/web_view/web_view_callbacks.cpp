// The engine's notifications turned into calls of launcher handlers on GBK
// texts, and the host's registrations of them.
#include <windows.h>

#include <cstring>

#include "launcher/web_view/callback_bridges.h"
#include "launcher/web_view/text_conversions.h"

namespace corvala::web_view {
namespace {

// Reads the engine string as UTF-16 and converts it to a GBK text cut at its first zero character.
Text EngineText(wkeString string) { return WideCStringToText(Wke().wkeGetStringW(string)); }

// The engine hands back as param the user data given at registration, which the On* methods set to
// the handler itself; a 0 handler comes back null.
template <typename Handler>
Handler HandlerOf(void* param) {
  return reinterpret_cast<Handler>(param);
}

// Every bridge is called from inside the engine: nothing may unwind into it,
// so a failing handler gives the engine the default answer.
void WKE_CALL TitleChanged(wkeWebView, void* param, wkeString title) {
  auto handler = HandlerOf<TitleChangedHandler>(param);
  // With no handler registered, the notification is dropped.
  if (!handler) return;
  try {
    handler(EngineText(title));
  } catch (...) {
  }
}

void WKE_CALL UrlChanged(wkeWebView, void* param, wkeString url) {
  auto handler = HandlerOf<UrlChangedHandler>(param);
  if (!handler) return;
  try {
    handler(EngineText(url));
  } catch (...) {
  }
}

// Transparent views: the engine's picture, alpha and all, becomes the
// layered host window's content.
void WKE_CALL PaintUpdated(wkeWebView, void* param, HDC hdc, int, int, int, int) {
  // Here param is the host window that CreateView registered with this bridge, not a handler.
  HWND window = static_cast<HWND>(param);
  if (!window) return;
  RECT client{};
  GetClientRect(window, &client);
  HDC windowDc = GetDC(window);
  // The layered window takes the client size; UpdateLayeredWindow reads the picture from the
  // engine's DC at that size.
  SIZE size{client.right - client.left, client.bottom - client.top};
  POINT source{0, 0};
  // Constant alpha 255 with AC_SRC_ALPHA blends by the picture's own per-pixel alpha.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(window, windowDc, nullptr, &size, hdc, &source, 0, &blend, ULW_ALPHA);
  ReleaseDC(window, windowDc);
}

void WKE_CALL AlertBox(wkeWebView, void* param, wkeString message) {
  auto handler = HandlerOf<AlertBoxHandler>(param);
  if (!handler) return;
  try {
    handler(EngineText(message));
  } catch (...) {
  }
}

bool WKE_CALL ConfirmBox(wkeWebView, void* param, wkeString message) {
  auto handler = HandlerOf<ConfirmBoxHandler>(param);
  // Without a handler, or when it throws, the confirm box counts as answered false.
  if (!handler) return false;
  try {
    return handler(EngineText(message));
  } catch (...) {
    return false;
  }
}

bool WKE_CALL PromptBox(wkeWebView, void* param, wkeString message, wkeString defaultResult, wkeString result) {
  auto handler = HandlerOf<PromptBoxHandler>(param);
  if (!handler) return false;
  try {
    Text answer = handler(EngineText(message), EngineText(defaultResult));
    // The char overload stops at the answer's first zero byte; the two-byte terminator lets
    // lstrlenW measure the result in characters.
    Bytes wide = TextToUtf16(answer.c_str());
    const wchar_t* text = reinterpret_cast<const wchar_t*>(wide.data());
    Wke().wkeSetStringW(result, text, static_cast<size_t>(lstrlenW(text)));
  } catch (...) {
  }
  // The stored answer alone tells the engine that the prompt was answered.
  return false;
}

void WKE_CALL ConsoleMessage(wkeWebView, void* param, const wkeConsoleMessage* message) {
  auto handler = HandlerOf<ConsoleMessageHandler>(param);
  if (!handler || !message) return;
  try {
    // The fields are read from a byte copy of the engine's record, taken before any conversion
    // runs.
    wkeConsoleMessage record;
    std::memcpy(&record, message, sizeof record);
    handler(record.source, record.type, record.level, EngineText(record.message), EngineText(record.url),
            static_cast<int>(record.lineNumber));
  } catch (...) {
  }
}

bool WKE_CALL Navigation(wkeWebView, void* param, int navigationType, wkeString url) {
  auto handler = HandlerOf<NavigationHandler>(param);
  // True lets the navigation go ahead, both without a handler and when it throws.
  if (!handler) return true;
  try {
    return handler(navigationType, EngineText(url));
  } catch (...) {
    return true;
  }
}

wkeWebView WKE_CALL NewViewRequest(wkeWebView, void* param, const wkeNewViewInfo* info) {
  auto handler = HandlerOf<CreateViewHandler>(param);
  if (!handler || !info) return nullptr;
  try {
    // The feature order matches NewViewFlags: a menu bar and full screen alone give 1 | 64 = 65.
    const bool features[] = {info->menuBarVisible,     info->statusBarVisible, info->toolBarVisible,
                             info->locationBarVisible, info->scrollbarsVisible, info->resizable,
                             info->fullscreen};
    int flags = 0;
    // Seven is the count of features listed above, filling bits 0 to 6.
    for (int i = 0; i < 7; ++i)
      if (features[i]) flags |= 1 << i;
    return handler(info->navigationType, EngineText(info->url), EngineText(info->target), info->x, info->y,
                   info->width, info->height, flags);
  } catch (...) {
    // Null means no view shows the new window.
    return nullptr;
  }
}

void WKE_CALL DocumentReady(wkeWebView, void* param, const wkeDocumentReadyInfo* info) {
  auto handler = HandlerOf<DocumentReadyHandler>(param);
  if (!handler || !info) return;
  try {
    // As with console messages, the handler reads a copy of the engine's record.
    wkeDocumentReadyInfo record;
    std::memcpy(&record, info, sizeof record);
    handler(EngineText(record.url), record.frameJSState, record.mainFrameJSState);
  } catch (...) {
  }
}

void WKE_CALL LoadingFinish(wkeWebView, void* param, wkeString url, int result, wkeString failedReason) {
  auto handler = HandlerOf<LoadingFinishHandler>(param);
  // The result and failure reason pass through unchanged apart from the text conversion.
  if (!handler) return;
  try {
    handler(EngineText(url), result, EngineText(failedReason));
  } catch (...) {
  }
}

// Each bridge has its own signature; the table stores them all as one generic pointer type.
template <typename Function>
CallbackBridge AsBridge(Function function) {
  return reinterpret_cast<CallbackBridge>(function);
}

// This must be given the type of the bridge's own kind, or the engine would call it with the wrong
// arguments.
template <typename Callback>
Callback AsCallback(CallbackBridge bridge) {
  return reinterpret_cast<Callback>(bridge);
}

// The inverse of HandlerOf: the handler's address travels as the engine's user data.
template <typename Handler>
void* AsUserData(Handler handler) {
  return reinterpret_cast<void*>(handler);
}

}  // namespace

const std::array<CallbackBridge, kCallbackKindCount>& CallbackBridges() {
  // Built once, on the first call; the order must follow CallbackKind, since bridges_ is indexed
  // by those values.
  static const std::array<CallbackBridge, kCallbackKindCount> bridges = {
      AsBridge(&TitleChanged),  AsBridge(&UrlChanged),    AsBridge(&PaintUpdated),   AsBridge(&AlertBox),
      AsBridge(&ConfirmBox),    AsBridge(&PromptBox),     AsBridge(&ConsoleMessage), AsBridge(&Navigation),
      AsBridge(&NewViewRequest),    AsBridge(&DocumentReady), AsBridge(&LoadingFinish),
  };
  return bridges;
}

void WebViewHost::OnTitleChanged(TitleChangedHandler handler) {
  // The bridge is registered even for a 0 handler, so the bridge's default answer applies.
  // bridges_ is filled by CreateView through MakeCallbackThunks, so this needs a created view.
  Wke().wkeOnTitleChanged(view_, AsCallback<wkeTitleChangedCallback>(bridges_[kTitleChangedCallback]),
                          AsUserData(handler));
}

void WebViewHost::OnUrlChanged(UrlChangedHandler handler) {
  // Each registration follows the same pattern: the kind's bridge, cast back to the engine's type,
  // with the handler as user data.
  Wke().wkeOnURLChanged(view_, AsCallback<wkeURLChangedCallback>(bridges_[kUrlChangedCallback]),
                        AsUserData(handler));
}

void WebViewHost::OnAlertBox(AlertBoxHandler handler) {
  Wke().wkeOnAlertBox(view_, AsCallback<wkeAlertBoxCallback>(bridges_[kAlertBoxCallback]), AsUserData(handler));
}

void WebViewHost::OnConfirmBox(ConfirmBoxHandler handler) {
  Wke().wkeOnConfirmBox(view_, AsCallback<wkeConfirmBoxCallback>(bridges_[kConfirmBoxCallback]),
                        AsUserData(handler));
}

void WebViewHost::OnPromptBox(PromptBoxHandler handler) {
  Wke().wkeOnPromptBox(view_, AsCallback<wkePromptBoxCallback>(bridges_[kPromptBoxCallback]), AsUserData(handler));
}

void WebViewHost::OnConsoleMessage(ConsoleMessageHandler handler) {
  Wke().wkeOnConsoleMessage(view_, AsCallback<wkeConsoleMessageCallback>(bridges_[kConsoleMessageCallback]),
                            AsUserData(handler));
}

void WebViewHost::OnNavigation(NavigationHandler handler) {
  Wke().wkeOnNavigation(view_, AsCallback<wkeNavigationCallback>(bridges_[kNavigationCallback]),
                        AsUserData(handler));
}

void WebViewHost::OnCreateView(CreateViewHandler handler) {
  // Window features reach the handler packed into flags by NewViewRequest.
  Wke().wkeOnCreateView(view_, AsCallback<wkeCreateViewCallback>(bridges_[kCreateViewCallback]),
                        AsUserData(handler));
}

void WebViewHost::OnDocumentReady(DocumentReadyHandler handler) {
  Wke().wkeOnDocumentReady(view_, AsCallback<wkeDocumentReadyCallback>(bridges_[kDocumentReadyCallback]),
                           AsUserData(handler));
}

void WebViewHost::OnLoadingFinish(LoadingFinishHandler handler) {
  Wke().wkeOnLoadingFinish(view_, AsCallback<wkeLoadingFinishCallback>(bridges_[kLoadingFinishCallback]),
                           AsUserData(handler));
}

}  // namespace corvala::web_view
