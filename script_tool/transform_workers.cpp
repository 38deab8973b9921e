/*
 * Runs each job on a detached thread; the shared count rises before the thread starts, so Running
 * never misses it, and falls back if starting throws.
 */
#include "script_tool/transform_workers.h"

#include <system_error>
#include <thread>
#include <utility>

namespace corvala {

bool TransformWorkers::Start(std::function<void()> job) {
  // The thread's lambda holds its own copy of this pointer, so the counter stays valid after the
  // object is gone.
  std::shared_ptr<std::atomic<int>> running = running_;
  ++*running;
  try {
    std::thread([running, job = std::move(job)] {
      job();
      --*running;
    }).detach();
  } catch (const std::system_error&) {
    --*running;
    return false;
  }
  return true;
}

}  // namespace corvala
