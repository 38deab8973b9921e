#pragma once
// A user's edits at the end of a code editor's text, given as the commands
// their keys run (another process cannot hold Ctrl down for the editor's
// thread): Ctrl+End, a typed character, Ctrl+Z.
#include <windows.h>

#include <string>

namespace corvala::harness {

// The editor's caret and selection position (SCI_GETCURRENTPOS).
long long EditorCaret(HWND editor);
// Ctrl+End: the caret to the end of the text (SCI_DOCUMENTEND).
void EditorCtrlEnd(HWND editor);
// One character typed at the caret (WM_CHAR).
void EditorType(HWND editor, char character);
// Ctrl+Z: the last edit undone (SCI_UNDO).
void EditorUndo(HWND editor);

// Puts `text` into the editor, then takes the caret to its end, types a
// character there and undoes it, checking after each step that the editor
// holds the document byte for byte and that the window answered within
// `answerBoundMs` throughout (a generous bound, to catch a window that
// freezes).
void CheckEditsAtTheEnd(HWND window, HWND editor, const std::string& text, unsigned answerBoundMs);

// Puts `line` (one line, GBK text) into the editor, types a character in its
// middle and one at its end, then Ctrl+Z and Ctrl+Y. After each step the
// editor holds the document byte for byte and places sampled characters at
// the x positions that an editor of this process gives them when it lays
// the same text out in one pass, on one thread, measuring every run (no
// width tables).
void CheckEditsPlaceAsOnePass(HWND window, HWND editor, const std::string& line, unsigned answerBoundMs);

}  // namespace corvala::harness
