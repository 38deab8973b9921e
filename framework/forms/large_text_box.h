#pragma once
// A multi-line, word-wrapping text box for large texts and long lines: the
// Scintilla editing component set up to look and act like an edit box (no
// margins, the form's font, the system's colours, no horizontal scroll bar).
// Under Wine the system's edit box wraps a line in time that grows with the
// square of its length (a line of 78,000 characters takes minutes) and the
// rich edit deletes a replaced text paragraph by paragraph; this box lays
// out a line of millions of characters in under a second and replaces any
// text at once. A text with a line of more than 256 KB is wrapped whole
// while it is set and the layouts of all its lines are kept (about ten
// bytes a character), so that the box answers at once when it shows and
// wherever it is scrolled; texts of shorter lines are wrapped a page at a
// time while the window is idle, and only a page of layouts is kept.
//
// Its text is the bytes it holds (GBK), read and written whole and exactly:
// line breaks stay as they are, bytes that form no GBK character too.
// Another program reads and sets it with WM_GETTEXT and WM_SETTEXT as it
// would an edit box (UTF-16, through code page 936). Setting the text
// empties the undo history, as WM_SETTEXT does in an edit box.
// Events: Wheel, KeyDown and the mouse events.
#include "framework/forms/scintilla_editor.h"

namespace corvala::forms {

extern const ControlKind LargeTextBoxKind;

class LargeTextBox : public ScintillaEditor {
 public:
  Text BoxText() const { return EditorText(); }
  // A text ends at its first zero byte, here as in every text box.
  void SetBoxText(const Text& text);

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);

 protected:
  bool Build(const ControlSite& site) override;

 private:
  void UseFont(HFONT font);
};

}  // namespace corvala::forms
