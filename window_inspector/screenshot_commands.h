#pragma once
// The two screenshot commands of the inspector: the window's capture saved
// to a file the user chooses (PNG when the name ends in .png, BMP bytes
// otherwise), or put on the clipboard as a bitmap.
//
// The restore of a minimised window and the capture itself (PrintWindow)
// wait for the window's thread, so both are made by the target thread's
// worker (target_calls.h), after the calls asked before them; the inspector
// goes on at once. The picture comes back to the inspector's window as
// kCaptureReadyMessage, whose handler writes the file or fills the
// clipboard there: the clipboard is opened in the name of that window, and
// a message box about the file belongs to the UI thread.
#include <windows.h>

#include "window_inspector/target_calls.h"

namespace corvala {

constexpr UINT kCaptureReadyMessage = WM_APP + 0x48;

void SaveWindowCapture(HWND inspector, HWND window, TargetCalls& calls);
void CopyWindowCapture(HWND inspector, HWND window, TargetCalls& calls);

// The handler of kCaptureReadyMessage on `inspector`: lParam is the
// finished capture, which it takes over and frees.
LRESULT DeliverWindowCapture(HWND inspector, LPARAM capture);

}  // namespace corvala
