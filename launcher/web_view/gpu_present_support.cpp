/*
 * Detects Wine through an ntdll export, and from that and the window's child style decides whether
 * a GPU present can show.
 */
#include "launcher/web_view/gpu_present_support.h"

namespace corvala::web_view {

bool RunsUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool GpuPresentReachesWindow(HWND window) {
  const bool child = (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;
  return !(child && RunsUnderWine());
}

}  // namespace corvala::web_view
