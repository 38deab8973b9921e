/*
 * Draws a dark gradient frame as a separate popup window, 9 pixels outside a target window and
 * kept just behind it in the z-order. Create registers the class, makes the popup and subclasses
 * the target with WatchTarget, passing this object as the subclass data. WatchTarget then puts the
 * frame back behind the target after each of the target's position changes, and destroys the frame
 * when the target goes. HandleMessage also turns every z-order change of the frame itself into a
 * place right behind the target. The destructor removes the subclass before destroying the window.
 */
#include "framework/forms/skin_frame_window.h"

#include "framework/forms/gdi_handles.h"

namespace corvala::forms {
namespace {

constexpr wchar_t kSkinFrameClass[] = L"CorvalaSkinFrame";
// Its size before the first Follow, the frame's design size.
constexpr int kDesignWidth = 131;
constexpr int kDesignHeight = 123;
// Together with WatchTarget this id names the frame's subclass on the target's window, for
// RemoveWindowSubclass.
constexpr UINT_PTR kWatchSubclassId = 0x536B696E;

void FillGradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom) {
  // GradientFill takes 16-bit colour channels, so each 8-bit channel is shifted up by 8: 74
  // becomes 18944.
  TRIVERTEX vertices[2] = {
      {area.left, area.top, static_cast<COLOR16>(GetRValue(top) << 8),
       static_cast<COLOR16>(GetGValue(top) << 8), static_cast<COLOR16>(GetBValue(top) << 8), 0},
      {area.right, area.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
       static_cast<COLOR16>(GetGValue(bottom) << 8), static_cast<COLOR16>(GetBValue(bottom) << 8), 0}};
  GRADIENT_RECT rect{0, 1};
  GradientFill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

void Outline(HDC dc, RECT area, COLORREF colour) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  FrameRect(dc, &area, brush.get());
}

}  // namespace

SkinFrameWindow::~SkinFrameWindow() {
  StopWatching();
  Destroy();
}

void SkinFrameWindow::StopWatching() {
  if (watching_ && target_ && IsWindow(target_)) {
    RemoveWindowSubclass(target_, WatchTarget, kWatchSubclassId);
  }
  watching_ = false;
}

LRESULT CALLBACK SkinFrameWindow::WatchTarget(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<SkinFrameWindow*>(data);
  if (msg == WM_NCDESTROY) {
    // The target goes first: the frame goes with it.
    RemoveWindowSubclass(hwnd, WatchTarget, id);
    self->watching_ = false;
    self->target_ = nullptr;
    self->Destroy();
    return DefSubclassProc(hwnd, msg, wParam, lParam);
  }
  LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
  if (msg == WM_WINDOWPOSCHANGED && self->Handle()) {
    // Whatever changed the target's place in the z-order, the frame goes
    // back right behind it.
    SetWindowPos(self->Handle(), hwnd, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
  return result;
}

bool SkinFrameWindow::Create(HWND target) {
  if (Handle()) return true;
  if (!target || !IsWindow(target)) return false;
  if (!RegisterWindowKind(kSkinFrameClass, ClassThunk<SkinFrameWindow>)) return false;
  // Set before the window exists, so the frame's handlers can read the target from its first
  // message on.
  target_ = target;
  HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kSkinFrameClass, L"",
                              WS_POPUP | WS_CLIPSIBLINGS, 0, 0, kDesignWidth, kDesignHeight,
                              nullptr, nullptr, ModuleInstance(), this);
  if (!hwnd) return false;
  // When subclassing fails the frame still exists but only moves on Follow; watching_ tells
  // StopWatching whether there is a subclass to remove.
  watching_ = SetWindowSubclass(target_, WatchTarget, kWatchSubclassId,
                                reinterpret_cast<DWORD_PTR>(this)) != 0;
  Follow();
  return true;
}

void SkinFrameWindow::Follow() {
  if (!Handle() || !target_ || !IsWindow(target_)) return;
  RECT rect{};
  GetWindowRect(target_, &rect);
  SetWindowPos(Handle(), target_, rect.left - kMargin, rect.top - kMargin,
               rect.right - rect.left + 2 * kMargin, rect.bottom - rect.top + 2 * kMargin,
               SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void SkinFrameWindow::SetVisible(bool visible) {
  if (!Handle()) return;
  if (visible) {
    Follow();
    // Follow first brings size and place up to date; the frame then shows behind the target, or on
    // top when the target is gone.
    SetWindowPos(Handle(), target_ && IsWindow(target_) ? target_ : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    ShowWindow(Handle(), SW_HIDE);
  }
}

bool SkinFrameWindow::IsVisible() const { return Handle() && IsWindowVisible(Handle()); }

LRESULT SkinFrameWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Handle();
  switch (msg) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    // A click on the frame must not lift it over the window it surrounds.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // Only moves that change the z-order are redirected: when the system raises the frame, it
      // lands right after the target instead.
      if (!(pos->flags & SWP_NOZORDER) && target_ && IsWindow(target_)) pos->hwndInsertAfter = target_;
      return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

void SkinFrameWindow::Paint() {
  HWND hwnd = Handle();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  BufferedPaint buffer(dc, client.right, client.bottom);
  FillGradient(buffer.dc(), client, RGB(74, 78, 88), RGB(38, 40, 46));
  Outline(buffer.dc(), client, RGB(20, 21, 24));
  // The inner outline lies one pixel outside the target's edge: in a frame 131 pixels wide it runs
  // from x 8 up to 123.
  RECT inner{client.left + kMargin - 1, client.top + kMargin - 1, client.right - kMargin + 1,
             client.bottom - kMargin + 1};
  Outline(buffer.dc(), inner, RGB(104, 110, 124));
  buffer.Present();
  EndPaint(hwnd, &ps);
}

}  // namespace corvala::forms
