// Pallomir, the regex tool: one window, run until it is closed or until its
// heartbeat finds no launcher.
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/form.h"
#include "framework/forms/tool_window_run.h"
#include "framework/info_box.h"
#include "framework/launcher_link.h"
#include "regex_tool/pallomir_window.h"

namespace {

// The exit routine: the globals the framework keeps for the program.
void FreePallomirGlobals() {
  corvala::FreeInfoBox(corvala::ProcessInfoBox());
  corvala::ToolLink().LastChannelText.clear();
}

int RegexToolEntry() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES |
                                                      ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  int exitCode = 1;
  {
    corvala::PallomirWindow window;
    exitCode = corvala::forms::RunToolWindow(window);
  }
  FreePallomirGlobals();
  return exitCode;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RegexToolEntry(); }
