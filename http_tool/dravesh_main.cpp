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
  corvala::EndDeadline deadline;
  corvala::DraveshWindow window{deadline};
};

void DraveshExit() { corvala::FreeInfoBox(corvala::ProcessInfoBox()); }

int DraveshEntry() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  int code = 1;
  {
    DraveshProgram program;
    // Made before any request can hold what a new thread needs to start.
    program.deadline.Arm();
    code = corvala::forms::RunToolWindow(program.window);
  }
  DraveshExit();
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const int code = DraveshEntry();
  // The window and the globals are gone; a request thread may still be
  // inside WinINet or the WinHttp object, for good, holding what it holds
  // (a COM apartment, a library's lock, a connection WinINet would wait
  // for on closing, the loader lock Wine's ExitProcess takes first). The
  // ordinary end would run the static destructors and detach every DLL
  // under it, and can wait on it for ever; ending the process at once
  // leaves nothing to chance and writes nothing that needs flushing.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  return code;
}
