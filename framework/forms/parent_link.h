#pragma once
// How a control meets the window it sits in.
#include <windows.h>

namespace corvala::forms {

// Paints what the parent shows under `child` into `dc` (child coordinates):
// the parent draws its background through WM_PRINTCLIENT, so a control drawn
// on top looks transparent. Parents of ours answer WM_PRINTCLIENT; for other
// parents the dialog colour is used.
void PaintParentBackground(HWND child, HDC dc, const RECT& area);

// A control that holds other controls passes their notifications
// (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*) on to the form, which
// routes them by control id. Installed once per container window.
bool ForwardNotifications(HWND container, HWND form);

}  // namespace corvala::forms
