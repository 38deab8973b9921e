// The engine's notifications reaching the launcher's handlers as GBK texts,
// and the defaults when there is no handler.
#include <gtest/gtest.h>

#include "launcher/web_view/web_view_host.h"
#include "tests/web_view/recording_engine.h"
#include "tests/web_view/test_windows.h"

namespace corvala::web_view::testing {
namespace {

// What the last handler call got.
struct Got {
  // A global because the handlers are captureless lambdas that cannot reach the fixture. SetUp
  // resets it, and different tests reuse the same slots.
  int calls = 0;
  Text text1, text2, text3;
  int numbers[8] = {};
  jsExecState states[2] = {};
} got;

class CallbacksTest : public ::testing::Test {
 protected:
  // TakeCalls drains what creating the view recorded, so each test compares only the calls it
  // caused itself.
  void SetUp() override {
    got = Got();
    ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
    engine.TakeCalls();
  }

  template <typename Callback>
  Callback Registered(CallbackKind kind) {
    return reinterpret_cast<Callback>(engine.callbacks[kind]);
  }
  // Gives the pointer the host registered with that callback, which is passed back the way the
  // engine would pass it.
  void* UserData(CallbackKind kind) { return engine.userData[kind]; }

  RecordingEngine engine;
  TestHostWindows windows;
  WebViewHost host;
  wkeWebView view = RecordingEngine::FakeView();
};

TEST_F(CallbacksTest, TextNotificationsArriveAsGbkTexts) {
  host.OnTitleChanged([](const Text& title) {
    ++got.calls;
    got.text1 = title;
  });
  // Setting a handler registers exactly one callback with the engine.
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeOnTitleChanged")});
  Registered<wkeTitleChangedCallback>(kTitleChangedCallback)(view, UserData(kTitleChangedCallback),
                                                             RecordingEngine::String(L"插件"));
  EXPECT_EQ(got.calls, 1);
  EXPECT_EQ(got.text1, "插件");

  host.OnUrlChanged([](const Text& url) { got.text2 = url; });
  Registered<wkeURLChangedCallback>(kUrlChangedCallback)(view, UserData(kUrlChangedCallback),
                                                         RecordingEngine::String(L"file:///C:/页面.html"));
  EXPECT_EQ(got.text2, "file:///C:/页面.html");

  host.OnAlertBox([](const Text& message) { got.text3 = message; });
  Registered<wkeAlertBoxCallback>(kAlertBoxCallback)(view, UserData(kAlertBoxCallback),
                                                     RecordingEngine::String(L"敬请期待"));
  EXPECT_EQ(got.text3, "敬请期待");
}

TEST_F(CallbacksTest, WithoutHandlersTheEngineGetsTheDefaults) {
  host.OnNavigation(nullptr);
  host.OnConfirmBox(nullptr);
  host.OnCreateView(nullptr);
  host.OnPromptBox(nullptr);
  host.OnTitleChanged(nullptr);
  // Without handlers the engine still receives callbacks, which give the defaults. Navigation is
  // allowed, confirm is declined and no new view is created.
  EXPECT_TRUE(Registered<wkeNavigationCallback>(kNavigationCallback)(view, UserData(kNavigationCallback), 0,
                                                                      RecordingEngine::String(L"a.html")));
  EXPECT_FALSE(Registered<wkeConfirmBoxCallback>(kConfirmBoxCallback)(view, UserData(kConfirmBoxCallback),
                                                                       RecordingEngine::String(L"?")));
  wkeNewViewInfo info{};
  EXPECT_EQ(Registered<wkeCreateViewCallback>(kCreateViewCallback)(view, UserData(kCreateViewCallback), &info),
            nullptr);
  // A prompt with null strings and no handler must write nothing back, which the empty
  // storedString checks below.
  Registered<wkePromptBoxCallback>(kPromptBoxCallback)(view, UserData(kPromptBoxCallback), nullptr, nullptr,
                                                       nullptr);
  // Null user data instead of the registered pointer must not break the title callback.
  Registered<wkeTitleChangedCallback>(kTitleChangedCallback)(view, nullptr, RecordingEngine::String(L"x"));
  EXPECT_EQ(engine.TakeCalls(), (std::vector<std::string>{Call("wkeOnNavigation"), Call("wkeOnConfirmBox"),
                                                          Call("wkeOnCreateView"), Call("wkeOnPromptBox"),
                                                          Call("wkeOnTitleChanged")}));
  EXPECT_TRUE(engine.storedString.empty());
}

TEST_F(CallbacksTest, AnswersOfHandlersGoBackToTheEngine) {
  host.OnNavigation([](int type, const Text& url) {
    got.numbers[0] = type;
    got.text1 = url;
    return false;
  });
  // The handler's false reaches the engine, and the navigation type arrives unchanged.
  EXPECT_FALSE(Registered<wkeNavigationCallback>(kNavigationCallback)(
      view, UserData(kNavigationCallback), WKE_NAVIGATION_TYPE_FORMSUBMIT, RecordingEngine::String(L"下一页.html")));
  EXPECT_EQ(got.numbers[0], WKE_NAVIGATION_TYPE_FORMSUBMIT);
  EXPECT_EQ(got.text1, "下一页.html");

  host.OnConfirmBox([](const Text& message) { return message == "确定吗"; });
  EXPECT_TRUE(Registered<wkeConfirmBoxCallback>(kConfirmBoxCallback)(view, UserData(kConfirmBoxCallback),
                                                                      RecordingEngine::String(L"确定吗")));

  host.OnPromptBox([](const Text& message, const Text& defaultAnswer) {
    got.text2 = message;
    got.text3 = defaultAnswer;
    return Text("回答");
  });
  engine.TakeCalls();
  // The handler's Text is written back to the engine as wide text through wkeSetStringW and
  // recorded as storedString.
  Registered<wkePromptBoxCallback>(kPromptBoxCallback)(view, UserData(kPromptBoxCallback),
                                                       RecordingEngine::String(L"名字？"),
                                                       RecordingEngine::String(L"无名"), nullptr);
  EXPECT_EQ(got.text2, "名字？");
  EXPECT_EQ(got.text3, "无名");
  EXPECT_EQ(engine.storedString, L"回答");
  EXPECT_EQ(engine.TakeCalls(), std::vector<std::string>{Call("wkeSetStringW", 2)});
}

TEST_F(CallbacksTest, RecordsAreTakenApartFieldByField) {
  host.OnConsoleMessage([](int source, int type, int level, const Text& message, const Text& url, int line) {
    got.numbers[0] = source;
    got.numbers[1] = type;
    got.numbers[2] = level;
    got.text1 = message;
    got.text2 = url;
    got.numbers[3] = line;
  });
  wkeConsoleMessage console{WKE_MESSAGE_SOURCE_JS, WKE_MESSAGE_TYPE_LOG, WKE_MESSAGE_LEVEL_ERROR,
                            RecordingEngine::String(L"未定义"), RecordingEngine::String(L"index.html"), 42};
  Registered<wkeConsoleMessageCallback>(kConsoleMessageCallback)(view, UserData(kConsoleMessageCallback), &console);
  EXPECT_EQ(got.numbers[0], WKE_MESSAGE_SOURCE_JS);
  EXPECT_EQ(got.numbers[1], WKE_MESSAGE_TYPE_LOG);
  EXPECT_EQ(got.numbers[2], WKE_MESSAGE_LEVEL_ERROR);
  EXPECT_EQ(got.text1, "未定义");
  EXPECT_EQ(got.text2, "index.html");
  EXPECT_EQ(got.numbers[3], 42);

  // Used only as a distinct handle value that the handler returns and the test compares; it is
  // never used as a view.
  static const wkeWebView kNewView = reinterpret_cast<wkeWebView>(static_cast<uintptr_t>(0x777));
  host.OnCreateView([](int type, const Text& url, const Text& target, int x, int y, int width, int height,
                       int flags) {
    got.numbers[0] = type;
    got.text1 = url;
    got.text2 = target;
    got.numbers[1] = x;
    got.numbers[2] = y;
    got.numbers[3] = width;
    got.numbers[4] = height;
    got.numbers[5] = flags;
    return kNewView;
  });
  wkeNewViewInfo info{};
  info.navigationType = WKE_NAVIGATION_TYPE_LINKCLICK;
  info.url = RecordingEngine::String(L"新窗口.html");
  info.target = RecordingEngine::String(L"_blank");
  info.x = 1;
  info.y = 2;
  info.width = 300;
  info.height = 200;
  info.menuBarVisible = true;
  info.scrollbarsVisible = true;
  EXPECT_EQ(Registered<wkeCreateViewCallback>(kCreateViewCallback)(view, UserData(kCreateViewCallback), &info),
            kNewView);
  EXPECT_EQ(got.text1, "新窗口.html");
  EXPECT_EQ(got.text2, "_blank");
  EXPECT_EQ(got.numbers[1], 1);
  EXPECT_EQ(got.numbers[2], 2);
  EXPECT_EQ(got.numbers[3], 300);
  EXPECT_EQ(got.numbers[4], 200);
  // menuBarVisible is bit 0 and scrollbarsVisible is bit 4 in the next test's order, so the flags
  // are 0x01 | 0x10 = 0x11.
  EXPECT_EQ(got.numbers[5], 0x11);

  host.OnDocumentReady([](const Text& url, jsExecState frame, jsExecState main) {
    got.text3 = url;
    got.states[0] = frame;
    got.states[1] = main;
  });
  wkeDocumentReadyInfo ready{RecordingEngine::String(L"首页.html"),
                             reinterpret_cast<jsExecState>(static_cast<uintptr_t>(0x10)),
                             reinterpret_cast<jsExecState>(static_cast<uintptr_t>(0x20))};
  Registered<wkeDocumentReadyCallback>(kDocumentReadyCallback)(view, UserData(kDocumentReadyCallback), &ready);
  EXPECT_EQ(got.text3, "首页.html");
  // Both exec states pass through unchanged.
  EXPECT_EQ(got.states[0], ready.frameJSState);
  EXPECT_EQ(got.states[1], ready.mainFrameJSState);

  host.OnLoadingFinish([](const Text& url, int result, const Text& reason) {
    got.text1 = url;
    got.numbers[6] = result;
    got.text2 = reason;
  });
  Registered<wkeLoadingFinishCallback>(kLoadingFinishCallback)(view, UserData(kLoadingFinishCallback),
                                                               RecordingEngine::String(L"缺少.html"),
                                                               WKE_LOADING_FAILED, RecordingEngine::String(L"找不到"));
  EXPECT_EQ(got.text1, "缺少.html");
  EXPECT_EQ(got.numbers[6], WKE_LOADING_FAILED);
  EXPECT_EQ(got.text2, "找不到");
}

TEST(CreateViewFlagsTest, EachWindowFeatureHasItsBit) {
  // One feature at a time: the bit follows the engine's order of the flags.
  RecordingEngine engine;
  TestHostWindows windows;
  WebViewHost host;
  ASSERT_TRUE(host.CreateView(windows.host(), kRenderModeGdi));
  host.OnCreateView([](int, const Text&, const Text&, int, int, int, int, int flags) {
    got.numbers[7] = flags;
    return wkeWebView{};
  });
  auto callback = reinterpret_cast<wkeCreateViewCallback>(engine.callbacks[kCreateViewCallback]);
  // Member pointers let the loop switch on one bool field per pass, in the same order as bits.
  bool wkeNewViewInfo::*features[] = {&wkeNewViewInfo::menuBarVisible,     &wkeNewViewInfo::statusBarVisible,
                                      &wkeNewViewInfo::toolBarVisible,     &wkeNewViewInfo::locationBarVisible,
                                      &wkeNewViewInfo::scrollbarsVisible,  &wkeNewViewInfo::resizable,
                                      &wkeNewViewInfo::fullscreen};
  const int bits[] = {kNewViewMenuBar,    kNewViewStatusBar, kNewViewToolBar,   kNewViewLocationBar,
                      kNewViewScrollbars, kNewViewResizable, kNewViewFullscreen};
  for (int i = 0; i < 7; ++i) {
    wkeNewViewInfo info{};
    info.*features[i] = true;
    callback(RecordingEngine::FakeView(), engine.userData[kCreateViewCallback], &info);
    EXPECT_EQ(got.numbers[7], bits[i]) << i;
    // Checking bits[i] against 1 << i pins the constants to the order of the fields: menu bar 1,
    // status bar 2, up to fullscreen 64.
    EXPECT_EQ(bits[i], 1 << i);
  }
}

}  // namespace
}  // namespace corvala::web_view::testing
