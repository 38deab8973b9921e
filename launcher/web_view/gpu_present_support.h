#pragma once
// Whether what Direct3D 9 and Direct2D present into a window reaches the
// screen. Under Wine it does not for a child window: Wine draws a child's
// device into an offscreen surface that is never put on the screen, while
// device creation and every present still succeed. The two renderers refuse
// such a window, so the host falls back to GDI instead of showing nothing.
#include <windows.h>

namespace corvala::web_view {

// True when the program runs under Wine (its ntdll exports wine_get_version).
bool RunsUnderWine();
// False for a child window under Wine; true otherwise.
bool GpuPresentReachesWindow(HWND window);

}  // namespace corvala::web_view
