#pragma once
// Reads what a program put on the clipboard, the way a user's paste would
// see it (the UTF-16 form, so Chinese survives any code page).
#include "framework/codepage.h"

namespace corvala::harness {

// The clipboard's text; "<no clipboard>" when it cannot be opened and
// "<no text>" when it holds no text, so neither passes for an empty copy.
Text ClipboardText();

// Empties the clipboard, so a later read shows only what comes after.
void EmptyTheClipboard();

}  // namespace corvala::harness
