// Quenmoor, the window inspector: one window, run until it is closed.
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/form.h"
#include "framework/forms/tool_window_run.h"
#include "window_inspector/inspector_window.h"

namespace {

int InspectorEntry() {
  // Registers the tree, list, bar and standard control classes before the inspector window creates
  // its controls.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES |
                                                      ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  corvala::InspectorWindow window;
  // Returns the loop's exit code once the window is closed; the window lives on this stack frame
  // until then.
  return corvala::forms::RunToolWindow(window);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return InspectorEntry(); }
