#include "framework/forms/tool_window_run.h"

#include "framework/launcher_link.h"

namespace corvala::forms {

int RunToolWindow(Form& window) {
  if (window.Show(SW_SHOW)) return RunMessageLoop();
  // The link is the first step of the window's creation: a window it saw
  // that is gone now was made and destroyed, not refused.
  return MainWindowWent() ? 0 : 1;
}

}  // namespace corvala::forms
