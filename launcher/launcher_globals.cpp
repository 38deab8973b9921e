#include "launcher/launcher_globals.h"

#include <memory>

#include "framework/info_box.h"
#include "launcher/tool_embedding.h"

namespace corvala {

namespace {

std::unique_ptr<web_view::WebViewHost>& WebViewSlot() {
  static std::unique_ptr<web_view::WebViewHost> host;
  return host;
}

}  // namespace

void InitLauncherGlobals() {
  // Every object the exit routine frees is made here, before the entry
  // registers that routine: the program's end destroys statics and runs
  // exit routines in the reverse order of their making, so the routine then
  // runs while all of them still exist. The info box state is otherwise made
  // only by the first notice, after the registration, and went first.
  WebViewSlot() = std::make_unique<web_view::WebViewHost>();
  Embedding().tools.clear();
  FreeInfoBox(ProcessInfoBox());
}

void FreeLauncherGlobals() {
  WebViewSlot().reset();
  Embedding().tools.clear();
  Embedding().tools.shrink_to_fit();
  Embedding().settling.clear();
  Embedding().pending.clear();
  FreeInfoBox(ProcessInfoBox());
}

web_view::WebViewHost& LauncherWebView() { return *WebViewSlot(); }

}  // namespace corvala
