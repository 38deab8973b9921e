#pragma once
// Replacing the clipboard's content with one bitmap.
#include <windows.h>

namespace corvala {

// Opens the clipboard in the name of `owner`, empties it and, when `bitmap`
// is not null, puts it there as CF_BITMAP. The bitmap is handed over: it
// belongs to the clipboard when that took it and is deleted otherwise. True
// when the clipboard took a bitmap.
bool ReplaceClipboardBitmap(HWND owner, HBITMAP bitmap);

}  // namespace corvala
