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
  WebViewSlot() = std::make_unique<web_view::WebViewHost>();
  Embedding().tools.clear();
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
