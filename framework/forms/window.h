#pragma once
// The base of every window of the suite: one object owns one HWND. The
// object is attached to its window by a static thunk per window kind and
// detached at WM_NCDESTROY, so a message never reaches an object that is
// gone. No exception leaves a window procedure: the thunks catch at the edge
// and record the failure in the object.
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/scroll_as_repaint.h"

namespace corvala::forms {

class Window;
template <class T>
bool AttachSubclass(T* self, HWND hwnd);

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // Destroys the window if it still exists; its messages go to the default
  // procedure from then on, as the object is already on its way out.
  virtual ~Window();

  HWND Handle() const { return hwnd_; }
  bool IsAlive() const { return hwnd_ != nullptr; }
  // DestroyWindow while attached; the object stays usable (and empty).
  void Destroy();
  // Set when a message handler of this window threw; the message got the
  // default treatment instead.
  bool HadFailure() const { return failed_; }

 protected:
  // For the thunks below and for kinds that adopt a window created elsewhere.
  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  void Detach() { hwnd_ = nullptr; }
  void NoteFailure() { failed_ = true; }

  template <class T>
  friend LRESULT CALLBACK ClassThunk(HWND, UINT, WPARAM, LPARAM);
  template <class T>
  friend LRESULT CALLBACK SubclassThunk(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  template <class T>
  friend bool AttachSubclass(T* self, HWND hwnd);

 private:
  HWND hwnd_ = nullptr;
  bool failed_ = false;
};

// Registers a window class of ours once per process (W functions, so titles
// and texts are UTF-16). `procedure` is the kind's thunk.
bool RegisterWindowKind(const wchar_t* className, WNDPROC procedure, HCURSOR cursor = nullptr,
                        UINT classStyle = 0);
HINSTANCE ModuleInstance();

// The thunk of a window class of ours. The object comes in as the create
// parameter and rides in GWLP_USERDATA until WM_NCDESTROY. T provides
// `LRESULT HandleMessage(UINT, WPARAM, LPARAM)`.
template <class T>
LRESULT CALLBACK ClassThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  T* self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    if (self) self->Attach(hwnd);
  }
  if (!self || self->hwnd_ != hwnd) {
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  LRESULT result = 0;
  try {
    result = self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    self->NoteFailure();
    result = DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->Detach();
  }
  return result;
}

// The thunk of a standard control we subclass (buttons drawn by us). The
// object is the subclass reference data; T's HandleMessage ends in
// DefSubclassProc for what it leaves alone. Inside another program's window
// the control scrolls by repainting (see ScrollAsRepaint).
template <class T>
LRESULT CALLBACK SubclassThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR data) {
  T* self = reinterpret_cast<T*>(data);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, SubclassThunk<T>, id);
    if (self && self->hwnd_ == hwnd) self->Detach();
    return DefSubclassProc(hwnd, msg, wParam, lParam);
  }
  if (!self || self->hwnd_ != hwnd) return DefSubclassProc(hwnd, msg, wParam, lParam);
  try {
    if (MayScrollPixels(hwnd, msg, wParam, lParam)) {
      const ScrollAsRepaint repaint(hwnd);
      return self->HandleMessage(msg, wParam, lParam);
    }
    return self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    self->NoteFailure();
    return DefSubclassProc(hwnd, msg, wParam, lParam);
  }
}

// Attaches `self` to a standard control just created, through SubclassThunk<T>.
template <class T>
bool AttachSubclass(T* self, HWND hwnd) {
  if (!hwnd) return false;
  self->Attach(hwnd);
  if (!SetWindowSubclass(hwnd, SubclassThunk<T>, 1, reinterpret_cast<DWORD_PTR>(self))) {
    self->Detach();
    return false;
  }
  return true;
}

}  // namespace corvala::forms
