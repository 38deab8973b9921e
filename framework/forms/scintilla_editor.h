#pragma once
// The Scintilla editing component as a kind of the form layer. Its text is
// the bytes the editor holds (GBK for the suite's tools), read and written
// whole. Events: MarginClick (position, margin).
#include <string_view>

#include "framework/codepage.h"
#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind ScintillaEditorKind;

// Registers the editor's window class once per process; later calls do
// nothing. True when the class is there.
bool RegisterScintillaEditor();

class ScintillaEditor : public Control {
 public:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // The whole text, as bytes; Text, as the editor's code page is the
  // system's.
  Text EditorText() const;
  // The same bytes where the editor holds them, without a copy: for a
  // document of megabytes the copy's fresh memory costs more than reading
  // it. Valid until the text changes, so never past the next edit.
  std::string_view EditorTextView() const;
  void SetEditorText(const Text& text);
  LRESULT OnNotify(const NMHDR& header) override;

 protected:
  bool Build(const ControlSite& site) override;
};

}  // namespace corvala::forms
