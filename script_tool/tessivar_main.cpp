// Tessivar, the script tool: one window over the shared script host.
#include <windows.h>
#include <commctrl.h>

#include "framework/forms/form.h"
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
    // The window goes before the globals: its worker is joined first.
    corvala::TessivarWindow window(globals);
    if (window.Show(SW_SHOW)) exitCode = corvala::forms::RunMessageLoop();
  }
  // The heartbeat ends the process directly once the launcher is gone; a
  // closed window ends it here.
  corvala::FreeScriptToolGlobals(globals);
  return exitCode;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ScriptToolEntry(); }
