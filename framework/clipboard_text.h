#pragma once
// Text on the clipboard, as UTF-16 so Chinese survives any code page. Every
// tool that copies a text goes through this.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala {

// OpenClipboard, tried again for a moment when another program holds the
// clipboard: a clipboard viewer, or Wine's own clipboard manager, opens it
// briefly after every change, and a copy made then would be lost.
bool OpenClipboardSoon(HWND owner);

bool PutClipboardText(HWND owner, const Text& text);

}  // namespace corvala
