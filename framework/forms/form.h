#pragma once
// A window made from a table of controls. The form creates its window and
// the controls of its rows (ids in table order, see control_row.h), finds a
// control by its name, and calls the handlers bound to a control's events.
// A window of the suite derives from Form, passes its table to the
// constructor and binds its own member functions:
//
//   InfoBoxWindow::InfoBoxWindow() : Form(kSpec, kRows) {
//     Bind(Event::Created, &InfoBoxWindow::OnInfoBoxCreated);
//     Bind("信息框_按钮", Event::Clicked, &InfoBoxWindow::CloseInfoBox);
//   }
//
// Handlers run on the UI thread inside the window procedure; an exception
// from one is caught there (see window.h). Destroying the object destroys
// the window without running any handler.
#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/forms/control.h"
#include "framework/forms/control_row.h"
#include "framework/forms/event.h"
#include "framework/forms/gdi_handles.h"
#include "framework/forms/window.h"

namespace corvala::forms {

struct FormSpec {
  Text caption;
  int x = 0;
  int y = 0;
  int width = 0;   // of the whole window
  int height = 0;
  // A popup without frame by default: that is what Wine shows without a
  // window manager anyway. Add WS_CHILD for a form inside another window.
  uint32_t style = WS_POPUP | WS_CLIPCHILDREN;
  uint32_t exStyle = 0;
  std::optional<Colour> background;  // absent: the system's dialog colour
  bool centred = false;              // ignore x, y: centre on the work area
  Text fontName = "Microsoft YaHei";
  int fontHeight = 12;               // pixels (character height)
};

// The tools' main windows all open at 50,50, 720 pixels wide: the launcher
// moves them into its panel, which has that width.
FormSpec ToolFormSpec(Text caption, int height = 520);

class Form : public Window {
 public:
  Form(FormSpec spec, std::vector<ControlRow> rows);
  ~Form() override;

  // Creates the window and its controls, hidden; the Created handlers run
  // before this returns. `parent` is the owner of a top-level form or the
  // parent of a child form. False when the window could not be made.
  bool Create(HWND parent = nullptr);
  // Creates when needed, then shows without waiting.
  bool Show(int showCommand = SW_SHOW, HWND parent = nullptr);
  // Creates when needed, disables `owner` (if any), shows the form and runs
  // a message loop of its own until the form's window is destroyed; then
  // the owner is enabled again. A WM_QUIT met meanwhile ends the loop and is
  // posted again for the outer loop.
  void ShowModal(HWND owner = nullptr);
  bool IsModal() const { return modal_; }

  // The control of that name, null when the table has none.
  Control* Find(const Text& name) const;
  template <class T>
  T* FindAs(const Text& name) const {
    return dynamic_cast<T*>(Find(name));
  }
  // By id (kFirstControlId + row index); null when out of range.
  Control* FindById(int id) const;
  // Id of the named control, 0 when the table has none.
  int IdOf(const Text& name) const;
  HWND ControlHandle(const Text& name) const;
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // Texts of the form (its caption) and of named controls, as GBK.
  Text GetText() const;
  void SetText(const Text& text);
  Text GetText(const Text& controlName) const;
  bool SetText(const Text& controlName, const Text& text);

  // Handlers by control name and event; an empty name stands for the form
  // itself. A second Bind of the same pair replaces the first.
  void Bind(const Text& controlName, Event event, Handler handler);
  template <class W>
  void Bind(const Text& controlName, Event event, void (W::*method)()) {
    W* self = static_cast<W*>(this);
    Bind(controlName, event, [self, method](const EventArgs&) { (self->*method)(); });
  }
  template <class W>
  void Bind(const Text& controlName, Event event, void (W::*method)(const EventArgs&)) {
    W* self = static_cast<W*>(this);
    Bind(controlName, event, [self, method](const EventArgs& args) { (self->*method)(args); });
  }
  template <class M>
  void Bind(Event event, M method) {
    Bind(Text(), event, method);
  }
  // A window message of the program's own (a private WM_APP message, a
  // registered one) handled by the form; the result is returned to the sender.
  void BindMessage(UINT msg, std::function<LRESULT(WPARAM, LPARAM)> handler);
  // Calls the handler bound to (controlName, event), if any.
  void Fire(const Text& controlName, Event event, const EventArgs& args);

  Colour Background() const;
  // Repaints the form and every control drawn on its background.
  void SetBackground(Colour colour);
  HFONT Font() const { return font_.get(); }
  // Place and size of the whole window (screen coordinates for a top-level form).
  bool Move(int x, int y, int width, int height);
  RECT Bounds() const;
  int ClientWidth() const;
  int ClientHeight() const;

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT OnCreateMessage();
  void OnDestroyMessage();
  LRESULT OnCommandMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnNotifyMessage(LPARAM lParam);
  LRESULT OnDrawItemMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnControlColourMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void OnTimerMessage(WPARAM timerId);
  void OnScrollMessage(WPARAM wParam, LPARAM lParam);
  void OnPositionChanged(const WINDOWPOS& pos);
  void PaintBackground(HDC dc);
  bool CreateControl(size_t index);
  void FireInput(Event event, const EventArgs& args);

  FormSpec spec_;
  std::vector<ControlRow> rows_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::pair<Text, Event>, Handler> handlers_;
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> messages_;
  GdiObject<HFONT> font_;
  GdiObject<HBRUSH> backgroundBrush_;
  InputTracker input_;
  bool modal_ = false;
  HWND modalOwner_ = nullptr;
};

// The program's main message loop; returns the exit code of WM_QUIT.
int RunMessageLoop();
// Handles the messages waiting for this thread, then returns.
void PumpPendingMessages();

}  // namespace corvala::forms
