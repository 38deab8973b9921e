// Calls on a window whose thread does not answer: the caller goes on at
// once, the calls are made in the order asked once the thread answers, and
// a call on a window of the caller's own thread is made at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "window_inspector/target_calls.h"

namespace corvala {
namespace {

constexpr UINT kHoldMessage = WM_APP + 1;

// A window on a thread of its own that stops answering on kHoldMessage
// until `release` is set.
class HeldWindow {
 public:
  HeldWindow() {
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_, 10000);
  }
  ~HeldWindow() {
    SetEvent(release_);
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
    CloseHandle(ready_);
    CloseHandle(release_);
  }
  HWND window() const { return window_; }
  // The thread is inside its hold when this returns.
  void Hold() {
    PostMessageW(window_, kHoldMessage, 0, 0);
    while (!holding_) Sleep(10);
  }
  void Release() { SetEvent(release_); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<HeldWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kHoldMessage && self) {
      self->holding_ = true;
      WaitForSingleObject(self->release_, 20000);
      return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  void Run() {
    WNDCLASSW type{};
    type.lpfnWndProc = Procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"TargetCallsHeld";
    RegisterClassW(&type);
    window_ = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              type.hInstance, nullptr);
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetEvent(ready_);
    MSG msg;
    while (window_ && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  }

  HANDLE ready_ = nullptr;
  HANDLE release_ = nullptr;
  HWND window_ = nullptr;
  std::atomic<bool> holding_{false};
  std::thread thread_;
};

TEST(TargetCalls, CallsOnAWindowThatDoesNotAnswerRunInOrderOnceItAnswers) {
  HeldWindow held;
  HWND target = held.window();
  ASSERT_NE(target, nullptr);
  held.Hold();
  TargetCalls calls;
  std::mutex lock;
  std::vector<int> made;
  auto record = [&](int n) {
    std::lock_guard<std::mutex> hold(lock);
    made.push_back(n);
  };
  // Each waits for the held thread: disabled, then enabled again.
  calls.Run(target, [&, target] {
    EnableWindow(target, FALSE);
    record(1);
  });
  calls.Run(target, [&, target] {
    EnableWindow(target, TRUE);
    record(2);
  });
  Sleep(200);
  {
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_TRUE(made.empty()) << "no call is made while the window's thread holds";
  }
  held.Release();
  for (int i = 0; i < 500; ++i) {
    {
      std::lock_guard<std::mutex> hold(lock);
      if (made.size() == 2) break;
    }
    Sleep(10);
  }
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(made, (std::vector<int>{1, 2}));
  EXPECT_TRUE(IsWindowEnabled(target)) << "the enable came last";
}

TEST(TargetCalls, ACallOnAWindowOfTheCallersThreadIsMadeAtOnce) {
  HWND own = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(own, nullptr);
  TargetCalls calls;
  bool made = false;
  calls.Run(own, [&] {
    EnableWindow(own, FALSE);
    made = true;
  });
  EXPECT_TRUE(made);
  EXPECT_FALSE(IsWindowEnabled(own));
  DestroyWindow(own);
}

}  // namespace
}  // namespace corvala
