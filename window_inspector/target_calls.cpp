#include "window_inspector/target_calls.h"

#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace corvala {

struct TargetCalls::Queues {
  std::mutex lock;
  // A target is in the map while its thread runs.
  std::map<HWND, std::deque<std::function<void()>>> pending;
};

namespace {

void RunTargetCalls(const std::shared_ptr<TargetCalls::Queues>& queues, HWND target) {
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard<std::mutex> hold(queues->lock);
      auto entry = queues->pending.find(target);
      if (entry == queues->pending.end()) return;
      if (entry->second.empty()) {
        queues->pending.erase(entry);
        return;
      }
      call = std::move(entry->second.front());
      entry->second.pop_front();
    }
    call();
  }
}

}  // namespace

TargetCalls::TargetCalls() : queues_(std::make_shared<Queues>()) {}

void TargetCalls::Run(HWND target, std::function<void()> call) {
  if (!call) return;
  if (GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId()) {
    call();
    return;
  }
  {
    std::lock_guard<std::mutex> hold(queues_->lock);
    auto [entry, fresh] = queues_->pending.try_emplace(target);
    entry->second.push_back(std::move(call));
    // The target's thread runs the new call after those before it.
    if (!fresh) return;
  }
  try {
    std::thread(RunTargetCalls, queues_, target).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the calls are made here, waiting as they must.
    RunTargetCalls(queues_, target);
  }
}

}  // namespace corvala
