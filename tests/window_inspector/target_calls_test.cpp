// Calls on a window whose thread does not answer: the caller goes on at
// once, the calls on every window of that thread are made in the order
// asked once the thread answers, by one worker whatever the number of
// windows, and never behind another thread's; a call on a window of the
// caller's own thread, or on no window, is made at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "window_inspector/target_calls.h"

namespace corvala {
namespace {

// When posted to the held window, its procedure blocks until release_ is set, so the thread stops
// pumping messages for all of its windows.
constexpr UINT kHoldMessage = WM_APP + 1;

// A window (and `extra` more) on a thread of its own that stops answering
// on kHoldMessage until `release` is set.
class HeldWindow {
 public:
  // Waits up to ten seconds for Run to signal ready_, which it does after trying to create the
  // windows.
  explicit HeldWindow(int extra = 0) : extra_(extra) {
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_, 10000);
  }
  // release_ is set first so a thread blocked in its hold wakes. WM_CLOSE then reaches
  // DefWindowProcW, which destroys the window, and WM_DESTROY posts the quit that ends Run's loop
  // before join.
  ~HeldWindow() {
    SetEvent(release_);
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
    CloseHandle(ready_);
    CloseHandle(release_);
  }
  HWND window() const { return window_; }
  const std::vector<HWND>& extras() const { return extras_; }
  // The thread is inside its hold when this returns.
  void Hold() {
    // Posted rather than sent, so the test thread does not block on the thread it is about to
    // hold.
    PostMessageW(window_, kHoldMessage, 0, 0);
    while (!holding_) Sleep(10);
  }
  // The event is manual-reset and never reset, so after Release any later kHoldMessage returns at
  // once.
  void Release() { SetEvent(release_); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // GWLP_USERDATA is set only after CreateWindowExW returns, so messages during creation see a
    // null self and take the default path.
    auto* self = reinterpret_cast<HeldWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kHoldMessage && self) {
      self->holding_ = true;
      // Waits at most twenty seconds, so a test that never releases still lets the thread go on.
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
    // The extras are children created on this same thread, so one hold blocks calls on every one
    // of them.
    for (int i = 0; window_ && i < extra_; ++i) {
      extras_.push_back(CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, window_, nullptr,
                                        type.hInstance, nullptr));
    }
    SetEvent(ready_);
    MSG msg;
    while (window_ && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  }

  HANDLE ready_ = nullptr;
  HANDLE release_ = nullptr;
  HWND window_ = nullptr;
  int extra_ = 0;
  std::vector<HWND> extras_;
  // Atomic because the window thread writes it while Hold reads it on the test thread.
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
  // A 200 ms pause gives any call that was not held time to run before the check.
  Sleep(200);
  {
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_TRUE(made.empty()) << "no call is made while the window's thread holds";
  }
  held.Release();
  // Polls up to 500 times at 10 ms, about five seconds, for both calls.
  for (int i = 0; i < 500; ++i) {
    {
      std::lock_guard<std::mutex> hold(lock);
      if (made.size() == 2) break;
    }
    Sleep(10);
  }
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(made, (std::vector<int>{1, 2}));
  // Had the calls run in the other order, the window would end disabled.
  EXPECT_TRUE(IsWindowEnabled(target)) << "the enable came last";
}

// Waits up to five seconds for `done`.
template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

TEST(TargetCalls, CallsOnEveryWindowOfOneThreadRunOnOneWorkerInTheOrderAsked) {
  constexpr int kWindows = 60;
  // Sixty STATIC children plus their parent, all on one held thread.
  HeldWindow held(kWindows);
  ASSERT_EQ(held.extras().size(), static_cast<size_t>(kWindows));
  held.Hold();
  TargetCalls calls;
  std::mutex lock;
  std::vector<int> made;
  std::vector<DWORD> workers;
  // A child disabled, then every window enabled, the parent last: the
  // disable of the first may not land after the enables.
  HWND first = held.extras().front();
  calls.Run(first, [&, first] {
    EnableWindow(first, FALSE);
    std::lock_guard<std::mutex> hold(lock);
    made.push_back(-1);
    workers.push_back(GetCurrentThreadId());
  });
  for (int i = 0; i < kWindows; ++i) {
    HWND window = held.extras()[static_cast<size_t>(i)];
    calls.Run(window, [&, window, i] {
      EnableWindow(window, TRUE);
      std::lock_guard<std::mutex> hold(lock);
      made.push_back(i);
      workers.push_back(GetCurrentThreadId());
    });
  }
  Sleep(200);
  {
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_TRUE(made.empty()) << "no call is made while the windows' thread holds";
  }
  held.Release();
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> hold(lock);
    // 61 calls in all: the one disable plus one enable for each of the 60 children.
    return made.size() == kWindows + 1;
  }));
  std::lock_guard<std::mutex> hold(lock);
  std::vector<int> expected{-1};
  for (int i = 0; i < kWindows; ++i) expected.push_back(i);
  EXPECT_EQ(made, expected);
  EXPECT_TRUE(IsWindowEnabled(first)) << "the enable came after the disable";
  // Each call records the id of the thread it ran on; every id must equal the first.
  for (DWORD worker : workers) {
    EXPECT_EQ(worker, workers.front()) << "one worker for all the thread's windows";
  }
  // The worker is not the test thread, because these calls were not made at once.
  EXPECT_NE(workers.front(), GetCurrentThreadId());
}

TEST(TargetCalls, ACallOnAnAnsweringThreadIsNotHeldBehindAHungOne) {
  HeldWindow hung;
  HeldWindow answering;
  ASSERT_NE(hung.window(), nullptr);
  ASSERT_NE(answering.window(), nullptr);
  hung.Hold();
  TargetCalls calls;
  std::atomic<bool> hungDone{false};
  std::atomic<bool> answeringDone{false};
  calls.Run(hung.window(), [&, w = hung.window()] {
    EnableWindow(w, FALSE);
    hungDone = true;
  });
  calls.Run(answering.window(), [&, w = answering.window()] {
    EnableWindow(w, FALSE);
    answeringDone = true;
  });
  // The answering window's thread is not held, so its call completes while the hung thread still
  // blocks.
  EXPECT_TRUE(WaitFor([&] { return answeringDone.load(); }));
  EXPECT_FALSE(IsWindowEnabled(answering.window()));
  EXPECT_FALSE(hungDone) << "the hung thread still holds its call";
  hung.Release();
  EXPECT_TRUE(WaitFor([&] { return hungDone.load(); }));
}

TEST(TargetCalls, ACallOnAWindowOfTheCallersThreadOrOnNoWindowIsMadeAtOnce) {
  // Created on the test thread itself, so it counts as the caller's own window.
  HWND own = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(own, nullptr);
  HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(gone, nullptr);
  // Destroyed at once, so its handle no longer names a window.
  DestroyWindow(gone);
  const struct {
    const char* name;
    HWND target;
  } cases[] = {
      {"own window", own},
      {"no handle", nullptr},
      {"a destroyed window", gone},
      {"a number that is no window", reinterpret_cast<HWND>(static_cast<intptr_t>(0x7FFF0001))},
  };
  TargetCalls calls;
  for (const auto& c : cases) {
    // madeOn is checked right after Run returns, so it equals this thread's id only if the call
    // ran inside Run.
    DWORD madeOn = 0;
    calls.Run(c.target, [&, target = c.target] {
      EnableWindow(target, FALSE);
      madeOn = GetCurrentThreadId();
    });
    EXPECT_EQ(madeOn, GetCurrentThreadId()) << c.name;
  }
  // Of the four targets, only the own window still exists to show the disable.
  EXPECT_FALSE(IsWindowEnabled(own));
  DestroyWindow(own);
}

}  // namespace
}  // namespace corvala
