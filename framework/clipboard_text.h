#pragma once
// Text on the clipboard, as UTF-16 so Chinese survives any code page. Every
// tool that copies a text goes through this.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala {

bool PutClipboardText(HWND owner, const Text& text);

}  // namespace corvala
