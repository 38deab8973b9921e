// Dravesh, the HTTP request tool: one window, run until it is closed.
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/form.h"
#include "framework/forms/tool_window_run.h"
#include "framework/info_box.h"
#include "http_tool/dravesh_window.h"

namespace {

// The program's globals, freed by the exit routine.
struct DraveshProgram {
  corvala::DraveshWindow window;
};

void DraveshExit() { corvala::FreeInfoBox(corvala::ProcessInfoBox()); }

int DraveshEntry() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  int code = 1;
  {
    DraveshProgram program;
    code = corvala::forms::RunToolWindow(program.window);
  }
  DraveshExit();
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return DraveshEntry(); }
