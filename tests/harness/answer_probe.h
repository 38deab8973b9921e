#pragma once
// How long a window takes to answer: a thread of its own sends WM_NULL to
// the window again and again (SendMessageTimeout) and keeps the longest
// answer time per phase, so the test or benchmark that drives the window
// meanwhile is not held by a window that stops answering.
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

namespace corvala::harness {

class AnswerProbe {
 public:
  // Starts probing at once, in phase 0. A send not answered within
  // `timeoutMs` counts as that long and as one miss.
  AnswerProbe(HWND window, int phases, unsigned timeoutMs);
  ~AnswerProbe();
  AnswerProbe(const AnswerProbe&) = delete;
  AnswerProbe& operator=(const AnswerProbe&) = delete;

  // The answers from now on count for `phase`.
  void SetPhase(int phase) { phase_ = phase; }
  void Stop();
  // Longest answer of a phase in milliseconds, sends and misses of it.
  double LongestMs(int phase) const { return longestUs_[static_cast<size_t>(phase)] / 1000.0; }
  long Sends(int phase) const { return sends_[static_cast<size_t>(phase)]; }
  long Misses(int phase) const { return misses_[static_cast<size_t>(phase)]; }

 private:
  void Run();

  HWND window_;
  unsigned timeoutMs_;
  std::atomic<int> phase_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::atomic<long long>> longestUs_;
  std::vector<std::atomic<long>> sends_;
  std::vector<std::atomic<long>> misses_;
  std::thread thread_;
};

}  // namespace corvala::harness
