#pragma once
// Screenshots of one window as it paints itself (PrintWindow, so parts
// hidden behind other windows are included), as BMP file bytes, and the
// hand-over of such bytes to the clipboard.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala {

// The window's rectangle at 32 bits per pixel, bottom row first, in the
// screenshot file layout (bitmap_layout::CaptureFileBytes): pixel offset 58,
// information size 44. Empty when `window` is not a window, has no size or
// does not print.
Bytes CaptureWindowBmp(HWND window);

// Restores the window, brings it to the foreground and makes it not topmost,
// so a minimised window is on screen before it is captured.
void ActivateWindow(HWND window);

// Empties the clipboard, opened in the name of `owner` (the caller's own
// window), and puts the picture of the BMP bytes on it as CF_BITMAP; the
// clipboard owns that bitmap from then on. Bytes that are no readable
// picture leave the clipboard empty. True when a picture was put there.
bool PutBitmapOnClipboard(HWND owner, const Bytes& bmp);

}  // namespace corvala
