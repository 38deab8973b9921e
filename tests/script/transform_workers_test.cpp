/*
 * Tests TransformWorkers, which runs a function on a thread of its own and counts the workers
 * still running. Start must return before the function ends, and destroying the owner must not
 * wait for its workers.
 */
#include "script_tool/transform_workers.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

namespace corvala {
namespace {

// Polls up to 500 times, 10 ms apart, for about five seconds, then tests once more for the final
// answer.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) Sleep(10);
  return done();
}

TEST(TransformWorkers, StartReturnsAtOnceAndCountsTheWorkerUntilItEnds) {
  TransformWorkers workers;
  std::atomic<bool> release{false};
  std::atomic<bool> ended{false};
  ASSERT_TRUE(workers.Start([&] {
    while (!release) std::this_thread::yield();
    ended = true;
  }));
  EXPECT_EQ(workers.Running(), 1);
  release = true;
  EXPECT_TRUE(WaitFor([&] { return workers.Running() == 0; }));
  EXPECT_TRUE(ended);
}

TEST(TransformWorkers, AWorkerOutlivesItsOwnerWithoutBeingWaitedFor) {
  std::atomic<bool> release{false};
  std::atomic<bool> ended{false};
  {
    TransformWorkers workers;
    ASSERT_TRUE(workers.Start([&] {
      while (!release) std::this_thread::yield();
      ended = true;
    }));
  }  // gone while its worker still runs
  // The owner is already destroyed while the worker still spins, which shows the destructor did
  // not join it.
  EXPECT_FALSE(ended);
  release = true;
  EXPECT_TRUE(WaitFor([&] { return ended.load(); }));
}

}  // namespace
}  // namespace corvala
