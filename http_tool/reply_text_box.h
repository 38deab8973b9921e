#pragma once
// The request form's reply text box: the large text box (Scintilla), which
// takes a reply of megabytes in one call and replaces it at once, where
// Wine's rich edit took microseconds a character and deleted a replaced
// text paragraph by paragraph. It holds the reply's bytes exactly (CR LF,
// a lone LF or CR, bytes that form no GBK character) and wraps its lines.
//
// Scintilla lays out a line whole, however long, each time it first shows
// it: a reply of one line of 10 MB held the window for seconds even
// unwrapped. A line of more than 256 KB is therefore shown in pieces of
// about 16 KB, each on a line of the editor's own (the box is then read
// only, so that what it shows and what it holds never part). The pieces are
// the box's business alone: its text, length, selection and the bytes it
// hands out, to the form and to other programs (WM_GETTEXT, SCI_GETTEXT,
// SCI_GETSELTEXT, SCI_GETTEXTRANGE, SCI_GETSELECTIONSTART, copying), are
// those of the reply as it came.
//
// Its selection counts characters as the request form does (GbkCharCount):
// a GBK double-byte character and a CR LF are one character each. Scintilla
// counts bytes; the box turns its positions into characters for the form
// and for other programs, whose EM_GETSEL, EM_SETSEL, EM_EXGETSEL and
// EM_EXSETSEL count characters as they would in a rich edit box.
// Events: those of the large text box (Wheel, KeyDown, the mouse events).
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/forms/large_text_box.h"
#include "http_tool/request_form_logic.h"

namespace corvala {

extern const forms::ControlKind ReplyTextBoxKind;

class ReplyTextBox : public forms::LargeTextBox {
 public:
  // A text as the box is to show it, made ready on any thread: for a reply
  // of megabytes that takes a while.
  struct ShownText {
    // The text up to its first zero byte, here as in every text box.
    Text held;
    // With a line of its own before each piece start; empty when there are
    // none and the text shows as it is.
    Text shown;
    std::vector<size_t> pieceStarts;
  };
  static ShownText Prepare(Text text);
  // The whole text replaced, kept out of the undo history: a reply of
  // megabytes is no step to undo.
  void ShowPrepared(ShownText text);
  void ReplaceText(const Text& text) { ShowPrepared(Prepare(text)); }
  bool IsEmpty() const;
  // In characters; a start past the end puts the caret at the end.
  CharRange Selection() const;
  void SetSelection(CharRange range);
  void ScrollToCaret();
  // True while a line of the reply is shown in pieces.
  bool ShowsPieces() const { return !pieceStarts_.empty(); }

 protected:
  bool Build(const forms::ControlSite& site) override;

 private:
  static LRESULT CALLBACK CharacterPositions(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR self);
  LRESULT OnEditMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // The messages that read or set the text, or a position in it, answered
  // for the reply as it came while it shows in pieces; false when the
  // editor answers itself.
  bool OnPiecesMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The box's bytes in place, valid until its text next changes.
  std::string_view Content() const;
  // The byte at which a character position begins; -1 stands for the end.
  long ToByte(long chars) const;
  // Anchor and caret in bytes; Scintilla brings the caret into view.
  void SelectBytes(long anchor, long caret);

  // Between the reply's bytes and the editor's, which has a CR LF of its own
  // before each piece start.
  size_t ShownFromHeld(size_t held) const;
  size_t HeldFromShown(size_t shown) const;
  // The selection in the reply's bytes, start and end.
  std::pair<size_t, size_t> SelectedHeld() const;
  // The reply's bytes from start to end into out (when given), as the
  // editor's range messages answer; their number.
  LRESULT CopyHeld(std::ptrdiff_t start, std::ptrdiff_t end, char* out) const;
  void CopySelection() const;

  // The reply while it shows in pieces (empty otherwise: the editor holds it).
  Text held_;
  std::vector<size_t> pieceStarts_;
  // Its length in UTF-16 units, once asked for.
  mutable std::optional<size_t> wideLength_;
  bool settingShown_ = false;
};

}  // namespace corvala
