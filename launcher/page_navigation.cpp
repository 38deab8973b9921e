#include "launcher/page_navigation.h"

#include <shellapi.h>

#include <algorithm>

#include "framework/forms/form.h"
#include "framework/info_box.h"
#include "launcher/navigation_actions.h"
#include "framework/run_directory.h"
#include "launcher/tool_embedding.h"
#include "launcher/web_view/text_conversions.h"

namespace corvala {

namespace {

constexpr int kNoticeScheme = 1;
constexpr DWORD kRaiseMs = 100;

// Waits while the launcher's windows go on handling their messages.
void PumpFor(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    forms::PumpPendingMessages();
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

void OpenOutsidePage(const Text& address) {
  ShellExecuteW(nullptr, L"open", ToWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void DropEntry(const Text& entry) {
  EmbeddedToolList& tools = Embedding().tools;
  const auto found = std::find(tools.begin(), tools.end(), entry);
  if (found != tools.end()) tools.erase(found);
}

}  // namespace

Text JsArgText(jsExecState state, int index) {
  const jsValue value = web_view::Wke().wkeJSParam(state, index);
  return web_view::WideCStringToText(web_view::Wke().wkeJSToTempStringW(state, value));
}

jsValue OnNavigationChild(jsExecState state) {
  const Text text = JsArgText(state, 0);
  const NavigationActions actions = NavigationActionsFor(text);
  if (actions.notice) ShowInfoBox(kNoticeScheme, *actions.notice);
  if (actions.outsidePage) OpenOutsidePage(*actions.outsidePage);
  if (actions.tool) OpenOrRaiseTool(text);
  if (actions.laterNotice) ShowInfoBox(kNoticeScheme, *actions.laterNotice);
  return web_view::Wke().wkeJSUndefined(state);
}

void OpenOrRaiseTool(const Text& name) {
  bool mustStart = true;
  // Hellos may add entries while the loop waits; they are for the next click.
  const EmbeddedToolList entries = Embedding().tools;
  for (const Text& entry : entries) {
    forms::PumpPendingMessages();
    const ToolEntry tool = ParseToolEntry(entry);
    if (tool.caption != name) continue;
    HWND window = reinterpret_cast<HWND>(tool.window);
    // A closed tool would otherwise keep its entry for good and block its
    // own restart.
    if (!IsWindow(window)) {
      DropEntry(entry);
      continue;
    }
    SetTopmost(window, true);
    PumpFor(kRaiseMs);
    SetTopmost(window, false);
    mustStart = false;
  }
  if (mustStart) StartTool(name);
}

bool StartTool(const Text& name) {
  const Text file = RunDirectory() + "/插件/" + name + ".exe";
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", ToWide(file).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

void SetTopmost(HWND window, bool on) {
  // The window is a tool's, of another process. Neither call waits on its
  // thread: Wine hands a foreground change to another thread as a notify
  // message, and SWP_ASYNCWINDOWPOS posts the placement there (without it,
  // Wine sends the placement and waits for the answer for good).
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_ASYNCWINDOWPOS;
  if (on) {
    SetForegroundWindow(window);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
  } else {
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  }
}

}  // namespace corvala
