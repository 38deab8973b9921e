#pragma once
// The launcher's side of the navigation page: the page's script calls the
// bound global function onclick_navigation_child with the clicked entry's
// text, and the launcher shows a notice, opens an outside page, or raises
// the embedded tool of that name, starting it when none is embedded.
#include <windows.h>

#include "framework/codepage.h"
#include "launcher/web_view/wke_api.h"

namespace corvala {

// The handler of onclick_navigation_child; always the undefined value.
jsValue OnNavigationChild(jsExecState state);
// The call's argument `index` (0 for the first) as GBK text.
Text JsArgText(jsExecState state, int index);

// Raises every embedded tool whose caption is `name`; when none is alive,
// starts 插件\<name>.exe of the run directory. Entries whose window is gone
// are dropped on the way.
void OpenOrRaiseTool(const Text& name);
// The start half of OpenOrRaiseTool; false when the shell refused.
bool StartTool(const Text& name);
void SetTopmost(HWND window, bool on);

}  // namespace corvala
