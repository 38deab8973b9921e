#pragma once
// The base of every control kind: one row of a form's table made real. The
// form creates it, routes the notifications of its window to it by control
// id, and the control turns them into events of the form.
#include <windows.h>

#include "framework/forms/control_row.h"
#include "framework/forms/event.h"
#include "framework/forms/input_tracker.h"
#include "framework/forms/window.h"

namespace corvala::forms {

class Form;

// What a control is made from: its row, its id, the window it sits in.
struct ControlSite {
  Form& form;
  HWND parent;
  const ControlRow& row;
  int id;
  HFONT font;
};

class Control : public Window {
 public:
  // Remembers the site, then builds the control's window (a timer builds
  // none). False when the window could not be made.
  bool Create(const ControlSite& site);

  const Text& Name() const { return row_.name; }
  int Id() const { return id_; }
  const ControlRow& Row() const { return row_; }
  Form& Owner() const { return *form_; }

  // The window text as GBK (read back through code page 936).
  Text GetText() const;
  void SetText(const Text& text);
  // Place and size inside the parent.
  bool Move(int x, int y, int width, int height);
  RECT Bounds() const;
  void SetVisible(bool visible);
  bool IsVisible() const;
  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  void Redraw();

  // Routed by the form from the parent's messages, by control id.
  virtual void OnCommand(int notifyCode) {}
  virtual LRESULT OnNotify(const NMHDR& header) { return 0; }
  virtual bool OnDrawItem(const DRAWITEMSTRUCT& item) { return false; }
  // A brush for WM_CTLCOLOR*; null leaves the message to the system.
  virtual HBRUSH OnControlColour(HDC dc) { return nullptr; }
  virtual void OnTimer() {}
  // A WM_COMMAND without control window (menu item, accelerator); true when
  // the id is one of this control's.
  virtual bool OnMenuCommand(int id) { return false; }
  // WM_HSCROLL / WM_VSCROLL of a scroll bar control, by its request code.
  virtual void OnScroll(int code) {}
  // The window a row naming this control as parent is created in (a tab
  // control gives each page a window of its own).
  virtual HWND ChildParentFor(const ControlRow& row) { return Handle(); }

 protected:
  virtual bool Build(const ControlSite& site) = 0;
  // The child window of the row: its place, text (GBK shown as UTF-16),
  // WS_CHILD, WS_VISIBLE unless hidden, the kind's style plus the row's, and
  // the form's font.
  HWND CreateChildWindow(const ControlSite& site, const wchar_t* className, DWORD kindStyle,
                         void* createParam);
  void Fire(Event event, EventArgs args = {});
  // Input messages of the control's window become events; OnInput sees each
  // one before the form's handlers. False when the message is no input.
  bool TranslateInput(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void OnInput(Event event, const EventArgs& args) {}
  bool Hovering() const { return input_.Hovering(); }
  HFONT Font() const { return font_; }
  void SetFont(HFONT font) { font_ = font; }

 private:
  Form* form_ = nullptr;
  ControlRow row_;
  int id_ = 0;
  HFONT font_ = nullptr;
  InputTracker input_;
};

}  // namespace corvala::forms
