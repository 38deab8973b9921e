#include "launcher/web_view/web_view_host.h"

#include <imm.h>

#include "framework/focus_taking.h"
#include "launcher/web_view/callback_bridges.h"
#include "launcher/web_view/host_input.h"

namespace corvala::web_view {
namespace {

DWORD WINAPI RenderLoopThread(void* host) {
  static_cast<WebViewHost*>(host)->RenderLoop();
  return 0;
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
}

bool IsButtonUp(UINT message) {
  return message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP;
}

}  // namespace

WebViewHost::WebViewHost() : renderer_(std::make_unique<PageRenderer>()) {}

WebViewHost::~WebViewHost() { DestroyView(); }

bool WebViewHost::CreateView(HWND hostWindow, RenderMode mode, bool transparent) {
  if (view_) return true;
  if (!IsWindow(hostWindow)) return false;
  MakeCallbackThunks();
  hostWindow_ = hostWindow;
  view_ = Wke().wkeCreateWebView();
  if (!view_) return false;
  Wke().wkeSetHostWindow(view_, hostWindow);
  if (transparent) {
    Wke().wkeSetTransparent(view_, true);
    LONG exStyle = GetWindowLongW(hostWindow, GWL_EXSTYLE);
    SetWindowLongW(hostWindow, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    Wke().wkeOnPaintUpdated(view_, reinterpret_cast<wkePaintUpdatedCallback>(bridges_[kPaintUpdatedCallback]),
                            hostWindow);
  } else {
    Wke().wkeSetTransparent(view_, false);
  }
  renderer_->Destroy();
  renderer_ = CreatePageRenderer(mode);
  if (!renderer_->Init(hostWindow)) {
    renderer_->Destroy();
    renderer_ = CreatePageRenderer(kRenderModeGdi);
    renderer_->Init(hostWindow);
  }
  SubclassHostWindow(hostWindow, this);
  StartRenderLoop();
  return true;
}

void WebViewHost::DestroyView() {
  // The render loop reads the view: it has ended before the view goes.
  StopRenderLoop();
  if (hostWindow_) {
    // A CreateView that failed never subclassed the window; putting back a
    // procedure it never replaced would leave the window without one.
    if (previousWindowProc_)
      SetWindowLongPtrW(hostWindow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWindowProc_));
    previousWindowProc_ = nullptr;
    hostWindow_ = nullptr;
  }
  if (view_) {
    Wke().wkeDestroyWebView(view_);
    view_ = nullptr;
  }
  renderer_->Destroy();
  FreeCallbackThunks();
}

void WebViewHost::MakeCallbackThunks() {
  if (bridges_[0]) return;
  bridges_ = CallbackBridges();
}

void WebViewHost::FreeCallbackThunks() { bridges_.fill(nullptr); }

void SubclassHostWindow(HWND hostWindow, WebViewHost* host) {
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hostWindow, GWLP_WNDPROC)) == HostWindowProc) return;
  // The property goes first, so that no message reaches HostWindowProc
  // before it can find its host.
  SetPropA(hostWindow, kHostProperty, host);
  host->previousWindowProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hostWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostWindowProc)));
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = static_cast<WebViewHost*>(GetPropA(window, kHostProperty));
  if (!host) return DefWindowProcW(window, message, wParam, lParam);
  try {
    return host->HandleHostMessage(window, message, wParam, lParam);
  } catch (...) {
    // Nothing may unwind through the system's message dispatch.
    return 0;
  }
}

LRESULT WebViewHost::HandleHostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: OnPaint(window); return 0;
    case WM_SIZE: OnSize(lParam); return 0;
    case kRepaintRequest: OnRepaintRequest(); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      if (OnKey(message, wParam, lParam)) return 0;
      break;
    case WM_CONTEXTMENU:
      if (OnContextMenu(window, wParam, lParam)) return 0;
      break;
    case WM_MOUSEWHEEL:
      if (OnMouseWheel(window, wParam, lParam)) return 0;
      break;
    case WM_SETFOCUS: Wke().wkeSetFocus(view_); return 0;
    case WM_KILLFOCUS: Wke().wkeKillFocus(view_); return 0;
    case WM_IME_STARTCOMPOSITION: OnImeStartComposition(window); return 0;
    default:
      if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK && OnMouse(message, wParam, lParam)) return 0;
      break;
  }
  return PassOn(window, message, wParam, lParam);
}

LRESULT WebViewHost::PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!previousWindowProc_) return DefWindowProcW(window, message, wParam, lParam);
  return CallWindowProcW(previousWindowProc_, window, message, wParam, lParam);
}

void WebViewHost::OnPaint(HWND window) {
  // A place uncovered (a box closed over the view) gets the last picture back;
  // new pictures come through the render loop's repaint request.
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  renderer_->ShowLastFrame(dc);
  EndPaint(window, &paint);
}

void WebViewHost::OnSize(LPARAM lParam) {
  int width = LOWORD(lParam);
  int height = HIWORD(lParam);
  Wke().wkeResize(view_, width, height);
  renderer_->Resize(width, height);
}

void WebViewHost::OnRepaintRequest() {
  RECT client{};
  GetClientRect(hostWindow_, &client);
  Wke().wkeResize(view_, client.right, client.bottom);
  renderer_->Paint(view_);
}

bool WebViewHost::OnKey(UINT message, WPARAM wParam, LPARAM lParam) {
  unsigned key = static_cast<unsigned>(wParam);
  unsigned flags = KeyFlags(lParam);
  switch (message) {
    case WM_KEYDOWN: return Wke().wkeFireKeyDownEvent(view_, key, flags, false);
    case WM_KEYUP: return Wke().wkeFireKeyUpEvent(view_, key, flags, false);
    default: return Wke().wkeFireKeyPressEvent(view_, key, flags, false);
  }
}

bool WebViewHost::OnMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  // The capture keeps a drag that began in the view going to the view, even
  // outside the window.
  if (IsButtonUp(message)) ReleaseCapture();
  if (!IsButtonDown(message)) {
    return Wke().wkeFireMouseEvent(view_, message, PointX(lParam), PointY(lParam), MouseFlags(wParam));
  }
  // The press reaches the engine before the focus moves: taking the focus
  // from another program's window waits on that program, and what this
  // thread handles meanwhile (a tool's hello, which lets the launcher's
  // queued messages run) can include this very click's release, which
  // without its press would be no click.
  SetCapture(hostWindow_);
  const bool handled = Wke().wkeFireMouseEvent(view_, message, PointX(lParam), PointY(lParam), MouseFlags(wParam));
  // From a tool that does not answer the focus is left where it is: the
  // launcher would stop painting and taking input until the tool answers
  // again. The next click takes it.
  if (FocusCanBeTaken()) SetFocus(hostWindow_);
  return handled;
}

bool WebViewHost::OnContextMenu(HWND window, WPARAM wParam, LPARAM lParam) {
  POINT point{PointX(lParam), PointY(lParam)};
  // (-1, -1) is a menu asked for from the keyboard: no place to convert.
  if (point.x != -1 && point.y != -1) ScreenToClient(window, &point);
  return Wke().wkeFireContextMenuEvent(view_, point.x, point.y, static_cast<unsigned>(wParam));
}

bool WebViewHost::OnMouseWheel(HWND window, WPARAM wParam, LPARAM lParam) {
  POINT point{PointX(lParam), PointY(lParam)};
  ScreenToClient(window, &point);
  return Wke().wkeFireMouseWheelEvent(view_, point.x, point.y, WheelDelta(wParam), MouseFlags(wParam));
}

void WebViewHost::OnImeStartComposition(HWND window) {
  wkeRect caret = Wke().wkeGetCaretRect(view_);
  CANDIDATEFORM form{};
  form.dwIndex = 0;
  form.dwStyle = CFS_EXCLUDE;
  form.ptCurrentPos = {caret.x, caret.y + caret.h};
  form.rcArea = {caret.x, caret.y, caret.x + caret.w, caret.y + caret.h};
  HIMC context = ImmGetContext(window);
  ImmSetCandidateWindow(context, &form);
  ImmReleaseContext(window, context);
}

void WebViewHost::StartRenderLoop() {
  stopRenderLoop_ = false;
  renderThread_ = CreateThread(nullptr, 0, RenderLoopThread, this, 0, nullptr);
}

void WebViewHost::StopRenderLoop() {
  if (!renderThread_) return;
  stopRenderLoop_ = true;
  // The loop may be inside its repaint request to this thread: keep taking
  // sent messages while waiting, or both threads would wait for each other.
  for (;;) {
    DWORD woken = MsgWaitForMultipleObjects(1, &renderThread_, FALSE, INFINITE, QS_SENDMESSAGE);
    if (woken != WAIT_OBJECT_0 + 1) break;
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  CloseHandle(renderThread_);
  renderThread_ = nullptr;
}

void WebViewHost::RenderLoop() {
  // The two fields stay as they are until DestroyView has seen this thread
  // end.
  const HWND window = hostWindow_;
  const wkeWebView view = view_;
  MSG message{};
  while (message.message != WM_QUIT && !stopRenderLoop_ && IsWindow(window)) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;
    // A minimised window costs no engine call at all.
    if (!IsIconic(window) && Wke().wkeIsDirty(view)) {
      SendMessageW(window, kRepaintRequest, 0, 0);
    } else {
      Sleep(10);
    }
  }
}

}  // namespace corvala::web_view
