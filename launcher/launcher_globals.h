#pragma once
// What the launcher keeps for its whole run: the one web view host of the
// navigation page and the list of embedded tools. Made before any window,
// freed when the program ends.
#include "launcher/web_view/web_view_host.h"

namespace corvala {

// Makes every object FreeLauncherGlobals frees; call it before registering
// FreeLauncherGlobals to run at the program's end.
void InitLauncherGlobals();
// Destroys the view host (stopping its render loop) and empties the lists;
// the program's exit routine. Safe to call more than once.
void FreeLauncherGlobals();

// The host of the navigation page's view; only valid between the two calls.
web_view::WebViewHost& LauncherWebView();

}  // namespace corvala
