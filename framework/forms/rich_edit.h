#pragma once
// The "super edit box": the system's rich edit control (RICHEDIT50W of
// msftedit.dll, RichEdit20W of riched20.dll where that is missing) holding
// plain text. Positions are the control's characters counted from 0: a GBK
// double-byte character and a line break (CR LF in the text) count one each.
// Multi-line when the row's style carries ES_MULTILINE; ES_READONLY as usual.
// Events: TextChanged, SelectionChanged, Wheel, KeyDown and the mouse events.
#include <optional>

#include "framework/forms/control.h"

namespace corvala::forms {

extern const ControlKind RichEditKind;

// Puts `length` UTF-16 characters into a rich edit box as plain text (a text
// starting "{\rtf" is never read as RTF this way), replacing its whole text
// or, with `atSelection`, its selection.
void StreamPlainText(HWND box, const wchar_t* text, size_t length, bool atSelection);

struct CharRange {
  long start = 0;
  long length = 0;
};

class RichEdit : public Control {
 public:
  CharRange Selection() const;
  // A start past the end puts the caret at the end; a negative length selects
  // towards the start.
  void SetSelection(long start, long length);
  void ScrollToCaret();
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;
  // Characters of the whole text (line breaks counting one).
  long CharCount() const;
  // The box's own search over [from, to) (to -1: the end), downwards, or
  // upwards from `from` back to `to` when `down` is false. The start of the
  // occurrence, or nothing.
  std::optional<long> Search(const Text& what, long from, long to, bool down,
                               bool matchCase = true, bool wholeWord = false) const;

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void OnCommand(int notifyCode) override;
  LRESULT OnNotify(const NMHDR& header) override;

 protected:
  bool Build(const ControlSite& site) override;

 private:
  LRESULT SetPlainText(const wchar_t* text);
};

}  // namespace corvala::forms
