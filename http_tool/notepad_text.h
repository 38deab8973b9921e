#pragma once
// Showing a text in a Notepad of our own: the program is started, its main
// window is found by the started process's id and the text goes into that
// window's edit box only, never into whatever window happens to be in front.
#include "framework/codepage.h"

namespace corvala {

// Starts "notepad.exe" and puts `text` into its edit box. Waits (handling
// this thread's messages) up to `timeoutMs` for the window; false when
// Notepad could not be started or its edit box did not appear in time, and
// then nothing is written anywhere.
bool ShowTextInNewNotepad(const Text& text, unsigned timeoutMs = 10000);

}  // namespace corvala
