#pragma once
// The worker threads of the script tool's transforms. A worker is detached,
// never joined: one that is stuck in the script engine (a script that never
// ends; Wine's script control has no time-out) must hold neither the
// window's close nor the program's end. The workers that still run are
// counted, so the program's end can tell whether any is left behind.
#include <atomic>
#include <functional>
#include <memory>

namespace corvala {

class TransformWorkers {
 public:
  // Runs `job` on a new thread of its own; false when no thread could be
  // started (the job then never runs).
  bool Start(std::function<void()> job);
  // Workers started and not yet ended.
  int Running() const { return running_->load(); }

 private:
  // Shared with every worker: a worker may outlive this object.
  std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace corvala
