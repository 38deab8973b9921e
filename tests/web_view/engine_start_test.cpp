// Engine start, the Tab-key hook and the binding of script functions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "launcher/web_view/engine_start.h"
#include "tests/web_view/recording_engine.h"

namespace corvala::web_view::testing {
namespace {

TEST(StartWebEngineTest, StartsPlainOrWithTheSettingsBlock) {
  // The program's engine library, when this folder has one, is loaded
  // before the stand-in takes its place.
  LoadWkeLibrary();
  RecordingEngine engine;
  StartWebEngine(EngineSettings{}, false);
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeInitialize")});
  EXPECT_TRUE(TabKeyHook());

  EngineSettings settings;
  settings.mask = kEngineSettingsProxy;
  settings.proxy.type = WKE_PROXY_SOCKS5;
  settings.proxy.host = "代理";
  settings.proxy.port = 1080;
  StartWebEngine(settings, true);
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeInitializeEx")});
  ASSERT_EQ(engine.settingsBlock.size(), 1236u);
  const wkeSettings* block = reinterpret_cast<const wkeSettings*>(engine.settingsBlock.data());
  EXPECT_EQ(block->proxy.type, WKE_PROXY_SOCKS5);
  EXPECT_STREQ(block->proxy.hostname, "\xE4\xBB\xA3\xE7\x90\x86");
  EXPECT_EQ(block->proxy.port, 1080);
  EXPECT_EQ(block->mask, static_cast<unsigned>(WKE_SETTING_PROXY));
}

TEST(BindJsFunctionTest, TheEngineCallsTheHandlerThroughItsBridge) {
  RecordingEngine engine;
  static std::vector<jsExecState> seen;
  seen.clear();
  ASSERT_TRUE(BindJsFunction("onclick_navigation_child", [](jsExecState es) -> jsValue {
    seen.push_back(es);
    return 0x1122334455667788LL;
  }, 1));
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeJSBindFunction", "onclick_navigation_child", 1)});
  ASSERT_NE(engine.boundFunction, nullptr);
  jsExecState state = reinterpret_cast<jsExecState>(static_cast<uintptr_t>(0xABC0));
  // The handler's 64-bit value comes back unchanged.
  EXPECT_EQ(engine.boundFunction(state), 0x1122334455667788LL);
  EXPECT_EQ(seen, std::vector<jsExecState>{state});

  // Each binding has its own bridge.
  jsNativeFunction first = engine.boundFunction;
  ASSERT_TRUE(BindJsFunction("其他", [](jsExecState) -> jsValue { return 7; }, 2));
  EXPECT_NE(engine.boundFunction, first);
  EXPECT_EQ(engine.boundName, "其他");
  EXPECT_EQ(engine.boundFunction(state), 7);
  EXPECT_EQ(first(state), 0x1122334455667788LL);
}

TEST(BindJsFunctionTest, AnEmptyHandlerGetsNoBridge) {
  RecordingEngine engine;
  EXPECT_EQ(MakeJsNativeThunk(JsHandler()), nullptr);
  EXPECT_FALSE(BindJsFunction("nothing", JsHandler(), 0));
  EXPECT_TRUE(engine.TakeCalls().empty());
}

// Tab and other keys as the focused window receives them.
std::vector<std::pair<UINT, WPARAM>> received;

LRESULT CALLBACK KeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_CHAR) received.emplace_back(message, wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(TabKeyHookTest, ATabPressReachesTheWindowOnceBeforeTheMessageLoopSeesIt) {
  ASSERT_TRUE(TabKeyHook());
  EXPECT_TRUE(TabKeyHook());
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = KeyWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"CorvalaTabHookTest";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, L"CorvalaTabHookTest", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  MSG drain;
  while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&drain);
  received.clear();

  PostMessageW(window, WM_KEYDOWN, VK_TAB, 0x000F0001);
  PostMessageW(window, WM_KEYDOWN, 'A', 0x001E0001);
  // The program's message loop, as a dialog-style one: what it gets, it
  // translates and dispatches.
  std::vector<UINT> loopSaw;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.hwnd == window) loopSaw.push_back(message.message);
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DestroyWindow(window);

  auto count = [](UINT message, WPARAM wParam) {
    size_t n = 0;
    for (auto& r : received) n += r.first == message && r.second == wParam;
    return n;
  };
  EXPECT_EQ(count(WM_KEYDOWN, VK_TAB), 1u);
  EXPECT_EQ(count(WM_CHAR, '\t'), 1u);
  EXPECT_EQ(count(WM_KEYDOWN, 'A'), 1u);
  // The Tab went out first, by the hook; the loop saw the other key as it
  // was.
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front(), (std::pair<UINT, WPARAM>{WM_KEYDOWN, VK_TAB}));
  EXPECT_EQ(std::count(loopSaw.begin(), loopSaw.end(), static_cast<UINT>(WM_KEYDOWN)), 1);
}

}  // namespace
}  // namespace corvala::web_view::testing
