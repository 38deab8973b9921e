#include "window_inspector/target_calls.h"

#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace corvala {

struct TargetCalls::Queues {
  std::mutex lock;
  // By the target's thread id; a thread is in the map while its worker runs.
  std::map<DWORD, std::deque<std::function<void()>>> pending;
};

namespace {

void RunTargetCalls(const std::shared_ptr<TargetCalls::Queues>& queues, DWORD thread) {
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard<std::mutex> hold(queues->lock);
      auto entry = queues->pending.find(thread);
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
  const DWORD thread = GetWindowThreadProcessId(target, nullptr);
  if (thread == 0 || thread == GetCurrentThreadId()) {
    call();
    return;
  }
  {
    std::lock_guard<std::mutex> hold(queues_->lock);
    auto [entry, fresh] = queues_->pending.try_emplace(thread);
    entry->second.push_back(std::move(call));
    // The thread's worker runs the new call after those before it.
    if (!fresh) return;
  }
  try {
    std::thread(RunTargetCalls, queues_, thread).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the calls are made here, waiting as they must.
    RunTargetCalls(queues_, thread);
  }
}

}  // namespace corvala
