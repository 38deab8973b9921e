// Corvala, the launcher: the navigation page in a web view, and a panel
// that embeds the tools as they say hello.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "framework/forms/form.h"
#include "launcher/launcher_globals.h"
#include "launcher/launcher_window.h"

namespace corvala {

int LauncherEntry() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  InitLauncherGlobals();
  std::atexit(&FreeLauncherGlobals);
  int exitCode = 1;
  {
    LauncherWindow window;
    if (window.Show(SW_SHOW)) exitCode = forms::RunMessageLoop();
    // The loop may end without a close (a quit message); what follows
    // destroys the windows all the same.
    window.StartCloseDeadline();
    // The view and its render loop go while the program still runs normally
    // and before the object of the view's host window; the rest waits for
    // the exit routine, which runs once, when the program ends.
    LauncherWebView().DestroyView();
  }
  return exitCode;
}

}  // namespace corvala

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return corvala::LauncherEntry(); }
