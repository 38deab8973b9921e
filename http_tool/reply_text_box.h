#pragma once
// The request form's reply text box: the large text box (Scintilla), which
// takes a reply of megabytes in one call and replaces it at once, where
// Wine's rich edit took microseconds a character and deleted a replaced
// text paragraph by paragraph. It holds the reply's bytes exactly (CR LF,
// a lone LF or CR, bytes that form no GBK character) and wraps its lines.
//
// Its selection counts characters as the request form does (GbkCharCount):
// a GBK double-byte character and a CR LF are one character each. Scintilla
// counts bytes; the box turns its positions into characters for the form
// and for other programs, whose EM_GETSEL, EM_SETSEL, EM_EXGETSEL and
// EM_EXSETSEL count characters as they would in a rich edit box.
// Events: those of the large text box (Wheel, KeyDown, the mouse events).
#include "framework/forms/large_text_box.h"
#include "http_tool/request_form_logic.h"

namespace corvala {

extern const forms::ControlKind ReplyTextBoxKind;

class ReplyTextBox : public forms::LargeTextBox {
 public:
  // The whole text replaced, kept out of the undo history: a reply of
  // megabytes is no step to undo.
  void ReplaceText(const Text& text);
  bool IsEmpty() const;
  // In characters; a start past the end puts the caret at the end.
  CharRange Selection() const;
  void SetSelection(CharRange range);
  void ScrollToCaret();

 protected:
  bool Build(const forms::ControlSite& site) override;

 private:
  static LRESULT CALLBACK CharacterPositions(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR self);
  LRESULT OnEditMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // The box's bytes in place, valid until its text next changes.
  std::string_view Content() const;
  // The byte at which a character position begins; -1 stands for the end.
  long ToByte(long chars) const;
  // Anchor and caret in bytes; Scintilla brings the caret into view.
  void SelectBytes(long anchor, long caret);
};

}  // namespace corvala
