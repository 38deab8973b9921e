/*
 * Declares the web view that the exported API hands out as an opaque handle. handle() and
 * execState() are casts of the View itself and of its embedded ExecStateObject, so an incoming
 * wkeWebView is cast back to View*. Loading builds doc_, the active style sheets and a new
 * ScriptContext, and EnsureLayout turns them into layout_, which hit testing, style queries and
 * painting all read. Input and script requests change the document and mark the picture dirty, and
 * the host's render thread sees that through an atomic flag. Work that must wait for an outer call
 * to return is queued with Defer and run later by RunTasks.
 */
#pragma once
// One web view: a page (document, styles, layout, scripts), its picture,
// its input and its notifications. Everything runs on the thread that made
// the view, except IsDirty / Width / Height, which the host's render loop
// polls from its own thread (they read atomics).
#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/web_engine/cascade.h"
#include "platform/web_engine/dom.h"
#include "platform/web_engine/gdi_canvas.h"
#include "platform/web_engine/gdi_fonts.h"
#include "platform/web_engine/layout.h"
#include "platform/web_engine/script_engine.h"
#include "platform/web_engine/wke.h"

namespace wke {

// Each Slot pairs a host callback with the opaque param that is passed back to it as given. A null
// fn means no callback is registered: the notifications in view_host.cpp then return early, and
// confirm and prompt answer false.
struct ViewCallbacks {
  template <typename F>
  struct Slot {
    F fn = nullptr;
    void* param = nullptr;
  };
  Slot<wkeTitleChangedCallback> title;
  Slot<wkeURLChangedCallback> url;
  Slot<wkePaintUpdatedCallback> paint;
  Slot<wkeAlertBoxCallback> alert;
  Slot<wkeConfirmBoxCallback> confirm;
  Slot<wkePromptBoxCallback> prompt;
  Slot<wkeConsoleMessageCallback> console;
  Slot<wkeNavigationCallback> navigation;
  Slot<wkeCreateViewCallback> createView;
  Slot<wkeDocumentReadyCallback> documentReady;
  Slot<wkeLoadingFinishCallback> loadingFinish;
};

// The exec state handed to scripts' native functions: it names the view.
struct ExecStateObject {
  // Set to the owning View at construction. execState() hands out this object's address, not the
  // View's, so native functions reach the view through this pointer.
  class View* view;
};

class View : public ScriptHost {
 public:
  View();
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The handle is the View's own address. ActivateElement casts a handle from the host back to
  // View* the same way, and checks it with EngineState before using it.
  wkeWebView handle() { return reinterpret_cast<wkeWebView>(this); }
  jsExecState execState() { return reinterpret_cast<jsExecState>(&execState_); }
  ScriptContext* script() { return script_.get(); }
  ViewCallbacks& callbacks() { return callbacks_; }

  // Export calls on this view nest (a native function calling back); the
  // depth tells when a load or a destruction must wait for the outer call.
  int callDepth = 0;
  bool destroyPending = false;

  void SetHostWindow(HWND window) { host_ = window; }
  HWND hostWindow() const { return host_; }
  void SetTransparent(bool transparent);
  void AddBinding(const NativeBinding& binding);

  // Loading.
  void LoadAddress(const std::wstring& address, int navigationType);
  void LoadHtml(const std::wstring& html);
  void StopLoading();
  void ReloadPage();
  // historyIndex_ is -1 while history_ is empty, so both are false on a new view. With three
  // entries and index 2, only going back is possible.
  bool CanGoBack() const { return historyIndex_ > 0; }
  bool CanGoForward() const { return historyIndex_ + 1 < static_cast<int>(history_.size()); }
  bool GoBack();
  bool GoForward();
  void SetUserAgent(const std::string& agent) { userAgent_ = agent; }
  bool loading() const { return loading_; }
  bool loadingSucceeded() const { return succeeded_; }
  bool loadingFailed() const { return failed_; }
  bool loadingCompleted() const { return completed_; }
  bool documentReady() const { return documentReady_; }
  const wchar_t* TitleW();
  const wchar_t* UrlW();

  // Geometry and painting.
  void Resize(int width, int height);
  int Width() const { return width_.load(); }
  int Height() const { return height_.load(); }
  int ContentWidthPx();
  int ContentHeightPx();
  bool IsDirty() const { return dirty_.load(); }
  void SetDirty(bool dirty);
  void Paint(void* bits, int pitch);

  // Input.
  bool MouseEvent(unsigned message, int x, int y, unsigned flags);
  bool ContextMenu(int x, int y);
  bool Wheel(int x, int y, int delta, unsigned flags);
  bool KeyDown(unsigned key, unsigned flags);
  bool KeyUp(unsigned key, unsigned flags);
  bool KeyPress(unsigned charCode, unsigned flags);
  void Focus(bool focused);
  wkeRect CaretRect();

  // Editing.
  void SelectAll() { selectAll_ = true; }
  void Copy();
  void Cut();
  void Paste();
  void DeleteSelection();
  void SetEditable(bool editable) { editable_ = editable; }

  // Cookies, volume, zoom.
  const wchar_t* CookieW();
  void SetCookieEnabled(bool enabled) { cookieEnabled_ = enabled; }
  bool cookieEnabled() const { return cookieEnabled_; }
  void SetMediaVolume(float volume);
  float mediaVolume() const { return mediaVolume_; }
  void SetZoom(float zoom);
  float zoom() const { return zoom_; }

  // Scripts.
  jsValue RunScript(const std::string& utf8);
  void SetScriptTimeout(unsigned ms);

  // Runs work queued for later (deferred loads, inserted scripts) and
  // script timers; called from the view's task window.
  void RunTasks();
  void OnTimer(UINT_PTR id);

  // ScriptHost.
  void ConsoleMessage(int level, const std::string& message, const std::string& url, unsigned line) override;
  void Alert(const std::string& message) override;
  bool Confirm(const std::string& message) override;
  bool Prompt(const std::string& message, const std::string& defaultText, std::string& answer) override;
  void Navigate(const std::string& url) override;
  void Reload() override;
  void History(int delta) override;
  std::string Url() override { return url_; }
  std::string Cookie() override;
  void SetCookie(const std::string& cookie) override;
  std::string UserAgent() override { return userAgent_; }
  void TitleChanged() override;
  void StartTimer(int id, unsigned delayMs) override;
  void StopTimer(int id) override;
  RectF ElementBounds(Node* element) override;
  float ViewportWidth() override { return static_cast<float>(Width()); }
  float ViewportHeight() override { return static_cast<float>(Height()); }
  float ScrollX() override { return scrollX_; }
  float ScrollY() override { return scrollY_; }
  void ScrollTo(float x, float y) override;
  float ContentHeight() override;
  float ContentWidth() override;
  void ActivateElement(Node* element) override;
  void RunInsertedScript(Node* script) override;
  std::string ResolveUrl(const std::string& relative) override;
  bool ReadFileUtf8(const std::string& url, std::string& content) override;
  std::string ComputedStyleValue(Node* element, const std::string& property) override;

 private:
  // Loading (view_load.cpp).
  void StartDocument(const std::string& html, const std::string& url, bool fromFile);
  void FailLoad(const std::string& url, const std::string& reason);
  void RunPageScripts();
  void RunScriptElement(Node* script);
  std::vector<std::shared_ptr<const StyleSheet>> CollectStyleSheets();
  std::shared_ptr<const StyleSheet> SheetFromUrl(const std::string& url, int depth);
  void AddImports(const StyleSheet& sheet, const std::string& baseUrl, int depth,
                  std::vector<std::shared_ptr<const StyleSheet>>& out);
  bool NavigationAllowed(int type, const std::string& url);
  void LoadUrlNow(const std::string& url, int navigationType, bool addToHistory);
  // Queues work for RunTasks instead of running it now. ActivateElement uses it so that a link's
  // load starts after the click's event dispatch has returned.
  void Defer(std::function<void()> task);
  void NewScriptContext();
  void KillTimers();

  // Layout and painting (view.cpp).
  void EnsureLayout();
  void InvalidateLayout();
  void ClampScroll();
  void MarkDirty();
  bool ScrollBy(float dx, float dy);
  void PaintScrollBar(uint32_t* pixels, int width, int bandTop, int bandHeight, int stride);

  // Input (view_input.cpp).
  Node* ElementAt(int x, int y);
  void UpdateHover(Node* target);
  void UpdateCursor(Node* target);
  EventInit MouseInit(const std::string& type, int x, int y, unsigned flags, int button);
  Node* FocusTarget();
  void InsertText(const std::wstring& text);
  bool DeleteBackward();
  void ScrollToFragment(const std::string& fragment);

  HWND host_ = nullptr;
  HWND taskWindow_ = nullptr;
  bool transparent_ = false;
  // Starts true, so the host's first poll finds a picture to fetch before anything has been
  // marked.
  std::atomic<bool> dirty_{true};
  std::atomic<int> width_{0};
  std::atomic<int> height_{0};

  std::unique_ptr<Document> doc_;
  StyleResolver resolver_;
  std::vector<std::shared_ptr<const StyleSheet>> activeSheets_;
  std::map<std::string, std::shared_ptr<const StyleSheet>> sheetCache_;
  LayoutResult layout_;
  uint64_t layoutVersion_ = 0;
  // UpdateHover restyles for :hover only while this is set; otherwise it flips the nodes' hovered
  // flags and nothing more.
  bool layoutValid_ = false;
  GdiFonts fonts_;
  ExecStateObject execState_{this};
  std::unique_ptr<ScriptContext> script_;
  unsigned scriptTimeoutMs_ = ScriptContext::kDefaultTimeoutMs;
  DibSurface surface_;

  // Document offset of the view's top-left corner. ElementAt and MouseInit add it to client
  // coordinates to get page coordinates, and CaretRect subtracts it to get back to client space.
  float scrollX_ = 0, scrollY_ = 0;
  float zoom_ = 1;
  // Ids, not pointers, so a node that a script removed shows up as NodeById returning null instead
  // of a dangling pointer.
  std::vector<uint32_t> hoverChain_;  // node ids, innermost first
  // Element under the last left press, 0 if none. The release finds it again by id, because
  // handlers that run in between may remove it.
  uint32_t pressTarget_ = 0;
  bool pressed_ = false;
  bool secondPress_ = false;  // the left press was the second of a double click
  bool focused_ = false;

  std::string url_ = "about:blank";
  std::string lastHtml_;
  bool lastWasHtml_ = false;
  std::string notifiedTitle_;
  std::wstring titleBuffer_, urlBuffer_, cookieBuffer_;
  bool loading_ = false, succeeded_ = false, failed_ = false, completed_ = false, documentReady_ = false;
  bool inLoad_ = false;
  std::vector<std::string> history_;
  int historyIndex_ = -1;
  std::string userAgent_ =
      "Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/39.0 Safari/537.36 wke";
  std::vector<std::pair<std::string, std::string>> cookies_;
  bool cookieEnabled_ = true;
  float mediaVolume_ = 1;
  bool editable_ = false;
  // The only selection the view keeps. Copy and Cut act only while it is set, and then on the
  // whole body; typing or Backspace first empties the body.
  bool selectAll_ = false;
  // Element that typed text goes into, 0 for none. InsertText falls back to the body and stores
  // the body's id here.
  uint32_t caretElement_ = 0;
  ViewCallbacks callbacks_;
  std::deque<std::function<void()>> tasks_;
  bool taskPosted_ = false;
  std::vector<int> timers_;
};

}  // namespace wke
