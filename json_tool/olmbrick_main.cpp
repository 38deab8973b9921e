// Olmbrick, the JSON tool: one window, one document.
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/form.h"
#include "framework/forms/tool_window_run.h"
#include "json_tool/json_document.h"
#include "json_tool/olmbrick_window.h"

namespace {

int JsonToolEntry() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS |
                                                      ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // The document outlives the window, whose worker may still hold it.
  corvala::JsonDocument document;
  corvala::OlmbrickWindow window(document);
  return corvala::forms::RunToolWindow(window);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return JsonToolEntry(); }
