#pragma once
// Where a Scintilla editor shows its text, as its own messages tell it, in
// display lines (a wrapped line takes several) and in the editor's own
// positions and lines. Only numbers cross, so the editor may be in this
// process or another. Header only: the framework's in-process tests use it
// too, without the rest of the harness.
#include <windows.h>

namespace corvala::harness {

class EditorView {
 public:
  explicit EditorView(HWND editor) : editor_(editor) {}

  LRESULT Call(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageW(editor_, msg, wParam, lParam);
  }
  LRESULT LastLine() const { return Call(kGetLineCount) - 1; }
  LRESULT OnScreen() const { return Call(kLinesOnScreen); }
  LRESULT First() const { return Call(kGetFirstVisibleLine); }
  // The view's row of a position, 0 at the top, beyond the view too. Rows
  // stay while the editor wraps lines above the view: it keeps its top on
  // the same line.
  LRESULT RowOf(LRESULT position) const { return Call(kPointYFromPosition, 0, position) / Call(kTextHeight, 0); }
  // The main caret, in the editor's own positions.
  LRESULT CaretRow() const { return RowOf(Call(kGetSelectionNCaret, 0)); }
  LRESULT EndRow() const { return RowOf(Call(kGetLineEndPosition, LastLine())); }
  // The display line of the text's end, as the editor counts it now: lines
  // may still wait for their wrapping.
  LRESULT EndLine() const { return Call(kVisibleFromDocLine, LastLine()) + Call(kWrapCount, LastLine()) - 1; }
  // The display lines of the text once every line is wrapped: each line is
  // laid out for the answer.
  LRESULT WrappedTotal() const {
    LRESULT total = 0;
    for (LRESULT line = 0, last = LastLine(); line <= last; ++line) total += Call(kWrapCount, line);
    return total;
  }
  // True once every line has the height it wraps to (see WrappedTotal).
  bool AllWrapped(LRESULT total) const { return EndLine() + 1 == total; }

 private:
  static constexpr UINT kGetLineEndPosition = 2136;
  static constexpr UINT kGetFirstVisibleLine = 2152;
  static constexpr UINT kGetLineCount = 2154;
  static constexpr UINT kPointYFromPosition = 2165;
  static constexpr UINT kVisibleFromDocLine = 2220;
  static constexpr UINT kWrapCount = 2235;
  static constexpr UINT kTextHeight = 2279;
  static constexpr UINT kLinesOnScreen = 2370;
  static constexpr UINT kGetSelectionNCaret = 2577;

  HWND editor_;
};

}  // namespace corvala::harness
