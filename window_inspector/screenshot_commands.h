#pragma once
// The two screenshot commands of the inspector: the window's capture saved
// to a file the user chooses (PNG when the name ends in .png, BMP bytes
// otherwise), or put on the clipboard as a bitmap.
#include <windows.h>

namespace corvala {

void SaveWindowCapture(HWND inspector, HWND window);
void CopyWindowCapture(HWND inspector, HWND window);

}  // namespace corvala
