#pragma once
// The look and behaviour the suite's code editors share: line numbers,
// box-style folding, the C-family lexer with the tools' two keyword sets and
// their colours. Applied once, when the editor's window is created.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala::forms {

// Keyword sets 0 and 1 of the C-family lexer.
extern const char kCodeEditorKeywords[];
extern const char kCodeEditorKeywords2[];

// Sets the editor up and gives it its first text (GBK bytes).
void SetupCodeEditor(HWND editor, const Text& initialText);
// A click in the folding margin (2) opens or closes the fold of the clicked
// line; other margins are left to the caller.
void ToggleFoldAtMargin(HWND editor, intptr_t position, int margin);

}  // namespace corvala::forms
