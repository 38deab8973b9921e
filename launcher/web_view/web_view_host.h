#pragma once
// One engine view inside an ordinary child window of the launcher (the host
// window): the host takes over the window's procedure to feed input to the
// engine, runs a render-loop thread that asks the UI thread to repaint when
// the engine has new content, and hands the painting to a PageRenderer.
// Everything but the render loop runs on the UI thread.
#include <windows.h>

#include <array>
#include <atomic>
#include <memory>

#include "framework/codepage.h"
#include "launcher/web_view/page_renderer.h"
#include "launcher/web_view/web_view_handlers.h"
#include "launcher/web_view/wke_api.h"

namespace corvala::web_view {

// The render loop's repaint request to the host window.
constexpr UINT kRepaintRequest = WM_USER + 1;
// The window property that names the host of a host window.
constexpr char kHostProperty[] = "wkeEThis";
// The engine's callback kinds, in the order of the bridge table.
enum CallbackKind : size_t {
  kTitleChangedCallback,
  kUrlChangedCallback,
  kPaintUpdatedCallback,
  kAlertBoxCallback,
  kConfirmBoxCallback,
  kPromptBoxCallback,
  kConsoleMessageCallback,
  kNavigationCallback,
  kCreateViewCallback,
  kDocumentReadyCallback,
  kLoadingFinishCallback,
  kCallbackKindCount,
};
// A bridge the engine calls for one callback kind, kept in a table of one
// generic function type and cast back to its kind's type when registered.
using CallbackBridge = void (*)();

class WebViewHost {
 public:
  WebViewHost();
  ~WebViewHost();
  // Two hosts must never share one view or one set of bridges.
  WebViewHost(const WebViewHost&) = delete;
  WebViewHost& operator=(const WebViewHost&) = delete;

  // The host window's message handler (reached through HostWindowProc).
  LRESULT HandleHostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Body of the render-loop thread.
  void RenderLoop();
  // Makes the engine callback bridges, once.
  void MakeCallbackThunks();
  // Creates the view on the host window; true when the view exists
  // afterwards. Direct3D 9 unless told otherwise; GDI when the chosen
  // renderer cannot start.
  bool CreateView(HWND hostWindow, RenderMode mode = kRenderModeDirect3D9, bool transparent = false);
  // Undoes CreateView; safe to call when there is no view.
  void DestroyView();
  HWND GetHostWindow() const { return hostWindow_; }
  wkeWebView GetView() const { return view_; }

  // Thin wrappers over the engine's calls on this view; texts are GBK,
  // UTF-16 bytes end with a two-byte terminator. They need a view.
  void LoadUrl(const Text& url);
  void LoadUrlUtf16(const Bytes& url);
  void PostUrl(const Text& url, const Bytes& data);
  void PostUrlUtf16(const Bytes& url, const Bytes& data);
  void LoadHtml(const Text& html);
  void LoadHtmlUtf16(const Bytes& html);
  void LoadFile(const Text& path);
  void LoadFileUtf16(const Bytes& path);
  void LoadPage(const Text& address);
  void LoadPageUtf16(const Bytes& address);
  void SetUserAgent(const Text& agent);
  void SetUserAgentUtf16(const Bytes& agent);
  bool IsLoading();
  bool IsLoadingSucceeded();
  bool IsLoadingFailed();
  bool IsLoadingCompleted();
  bool IsDocumentReady();
  void StopLoading();
  void Reload();
  Text GetTitle();
  Bytes GetTitleUtf16();
  int GetWidth();
  int GetHeight();
  int GetContentWidth();
  int GetContentHeight();
  bool CanGoBack();
  bool GoBack();
  bool CanGoForward();
  bool GoForward();
  void EditorSelectAll();
  void EditorCopy();
  void EditorCut();
  void EditorPaste();
  void EditorDelete();
  Text GetCookie();
  Bytes GetCookieUtf16();
  void SetCookieEnabled(bool enable);
  bool IsCookieEnabled();
  void SetMediaVolume(float volume);
  float GetMediaVolume();
  void SetZoomFactor(float factor);
  float GetZoomFactor();
  void SetEditable(bool editable);
  jsValue RunJs(const Text& script);
  jsValue RunJsUtf16(const Bytes& script);
  jsExecState GlobalExec();

  // The whole page as the bytes of a BMP file; empty without a view or when
  // the page has no drawable size.
  Bytes SnapshotAsBmp();

  // Registrations of the engine's notifications; a 0 handler gives the
  // engine the defaults (navigation goes ahead, a confirm box is answered
  // false, no new view). They need a view.
  void OnTitleChanged(TitleChangedHandler handler);
  void OnUrlChanged(UrlChangedHandler handler);
  void OnAlertBox(AlertBoxHandler handler);
  void OnConfirmBox(ConfirmBoxHandler handler);
  void OnPromptBox(PromptBoxHandler handler);
  void OnConsoleMessage(ConsoleMessageHandler handler);
  void OnNavigation(NavigationHandler handler);
  void OnCreateView(CreateViewHandler handler);
  void OnDocumentReady(DocumentReadyHandler handler);
  void OnLoadingFinish(LoadingFinishHandler handler);

  // The renderer in use (the base one while there is no view).
  const PageRenderer& renderer() const { return *renderer_; }
  bool HasCallbackThunks() const { return bridges_[0] != nullptr; }

 private:
  friend void SubclassHostWindow(HWND hostWindow, WebViewHost* host);

  LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnPaint(HWND window);
  void OnSize(LPARAM lParam);
  void OnRepaintRequest();
  bool OnKey(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnContextMenu(HWND window, WPARAM wParam, LPARAM lParam);
  bool OnMouseWheel(HWND window, WPARAM wParam, LPARAM lParam);
  void OnImeStartComposition(HWND window);
  void StartRenderLoop();
  void StopRenderLoop();
  void FreeCallbackThunks();

  wkeWebView view_ = nullptr;
  WNDPROC previousWindowProc_ = nullptr;  // set only while this host subclasses
  HWND hostWindow_ = nullptr;
  std::array<CallbackBridge, kCallbackKindCount> bridges_{};
  std::unique_ptr<PageRenderer> renderer_;
  HANDLE renderThread_ = nullptr;
  std::atomic<bool> stopRenderLoop_{false};
};

// Makes HostWindowProc the window's procedure (unless it already is) and
// names the host in the window's property.
void SubclassHostWindow(HWND hostWindow, WebViewHost* host);
// The host window's procedure: hands every message to the window's host,
// or to DefWindowProcW when the window names none.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace corvala::web_view
