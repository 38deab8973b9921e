// Tessivar, the script tool: one window over the shared script host.
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/form.h"
#include "framework/forms/tool_window_run.h"
#include "script_tool/tessivar_globals.h"
#include "script_tool/tessivar_window.h"

namespace {

int ScriptToolEntry() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  corvala::TessivarGlobals globals;
  corvala::InitScriptToolGlobals(globals);
  int exitCode = 1;
  {
    corvala::TessivarWindow window(globals);
    exitCode = corvala::forms::RunToolWindow(window);
  }
  // The heartbeat ends the process directly once the launcher is gone; a
  // closed window ends it here.
  corvala::FreeScriptToolGlobals(globals);
  // A transform worker may still be inside the script engine, maybe for
  // good. The ordinary end would tear the runtime down under it and then
  // detach the engine's DLLs from a thread stopped mid-call; ending the
  // process at once leaves nothing to chance.
  if (globals.workers.Running() > 0) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
  return exitCode;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ScriptToolEntry(); }
