#include "launcher/web_view/engine_start.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <utility>

namespace corvala::web_view {
namespace {

// One hook for the whole program, installed on the UI thread and kept
// until the program ends.
HHOOK tabHook = nullptr;

// A Tab key press would otherwise reach a dialog-style message loop that
// uses it to move the focus between controls, and never the page. The hook
// dispatches it at once to the focused window and leaves the message loop an
// empty message in its place, so the key arrives exactly once.
LRESULT CALLBACK TabHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && wParam == PM_REMOVE && lParam) {
    MSG* message = reinterpret_cast<MSG*>(lParam);
    if (message->message == WM_KEYDOWN && message->wParam == VK_TAB) {
      TranslateMessage(message);
      DispatchMessageW(message);
      message->message = WM_NULL;
      message->wParam = 0;
      message->lParam = 0;
    }
  }
  return CallNextHookEx(tabHook, code, wParam, lParam);
}

// The engine calls plain functions with the call state alone, so each
// binding gets one fixed entry point of this pool, which finds its handler
// by its own index.
constexpr size_t kJsThunkCount = 32;
std::array<JsHandler, kJsThunkCount> jsHandlers;
size_t jsThunksMade = 0;

template <size_t Index>
jsValue WKE_CALL JsThunk(jsExecState es) {
  return jsHandlers[Index](es);
}

template <size_t... Index>
constexpr std::array<jsNativeFunction, kJsThunkCount> MakeJsThunkTable(std::index_sequence<Index...>) {
  return {&JsThunk<Index>...};
}

constexpr std::array<jsNativeFunction, kJsThunkCount> jsThunks =
    MakeJsThunkTable(std::make_index_sequence<kJsThunkCount>());

// The block as this side fills it must be the block the engine reads.
static_assert(sizeof(wkeSettings) == kEngineSettingsBlockSize);
static_assert(offsetof(wkeSettings, proxy.type) == kProxyTypeOffset);
static_assert(offsetof(wkeSettings, proxy.hostname) == kProxyHostOffset);
static_assert(offsetof(wkeSettings, proxy.port) == kProxyPortOffset);
static_assert(offsetof(wkeSettings, proxy.username) == kProxyUserOffset);
static_assert(offsetof(wkeSettings, proxy.password) == kProxyPasswordOffset);
static_assert(offsetof(wkeSettings, cookieFilePath) == kCookieFilePathOffset);
static_assert(offsetof(wkeSettings, mask) == kSettingsMaskOffset);

}  // namespace

bool StartWebEngine(const EngineSettings& settings, bool useSettings) {
  bool loaded = LoadWkeLibrary();
  if (useSettings) {
    alignas(wkeSettings) EngineSettingsBlock block{};
    FillEngineSettings(block, settings);
    Wke().wkeInitializeEx(reinterpret_cast<const wkeSettings*>(block.data()));
  } else {
    Wke().wkeInitialize();
  }
  TabKeyHook();
  return loaded;
}

bool TabKeyHook() {
  if (tabHook) return true;
  tabHook = SetWindowsHookExW(WH_GETMESSAGE, TabHookProc, nullptr, GetCurrentThreadId());
  return tabHook != nullptr;
}

jsNativeFunction MakeJsNativeThunk(JsHandler handler) {
  if (!handler || jsThunksMade == kJsThunkCount) return nullptr;
  size_t index = jsThunksMade++;
  jsHandlers[index] = std::move(handler);
  return jsThunks[index];
}

bool BindJsFunction(const Text& name, JsHandler handler, unsigned argCount) {
  jsNativeFunction thunk = MakeJsNativeThunk(std::move(handler));
  if (!thunk) return false;
  Wke().wkeJSBindFunction(name.c_str(), thunk, argCount);
  return true;
}

}  // namespace corvala::web_view
