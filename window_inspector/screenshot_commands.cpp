#include "window_inspector/screenshot_commands.h"

#include "window_inspector/window_queries.h"

namespace corvala {

void SaveWindowCapture(HWND inspector, HWND window) {
  if (IsIconic(window)) ActivateWindow(window);
}

void CopyWindowCapture(HWND inspector, HWND window) {
  if (IsIconic(window)) ActivateWindow(window);
}

}  // namespace corvala
