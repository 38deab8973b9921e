/*
 * Runs the probe loop on its own thread from construction until Stop, filling per-phase counters
 * the test reads.
 */
#include "tests/harness/answer_probe.h"

#include <algorithm>

namespace corvala::harness {

namespace {

long long NowUs() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return now.QuadPart * 1000000 / frequency.QuadPart;
}

}  // namespace

// Each counter vector gets one zeroed slot per phase before the thread starts, so Run never sees
// them unsized.
AnswerProbe::AnswerProbe(HWND window, int phases, unsigned timeoutMs)
    : window_(window),
      timeoutMs_(timeoutMs),
      longestUs_(static_cast<size_t>(phases)),
      sends_(static_cast<size_t>(phases)),
      misses_(static_cast<size_t>(phases)) {
  thread_ = std::thread(&AnswerProbe::Run, this);
}

AnswerProbe::~AnswerProbe() { Stop(); }

void AnswerProbe::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void AnswerProbe::Run() {
  while (!stop_) {
    // The phase is read once before the send, so a send spanning SetPhase counts toward the phase
    // it began in.
    const int phase = phase_;
    const long long start = NowUs();
    DWORD_PTR unused = 0;
    const bool answered =
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs_, &unused) != 0;
    long long took = NowUs() - start;
    if (!answered) {
      // A window that is gone ends probing rather than counting misses.
      if (!IsWindow(window_)) break;
      took = std::max(took, static_cast<long long>(timeoutMs_) * 1000);
      ++misses_[static_cast<size_t>(phase)];
    }
    ++sends_[static_cast<size_t>(phase)];
    auto& longest = longestUs_[static_cast<size_t>(phase)];
    if (took > longest) longest = took;
    Sleep(2);
  }
}

}  // namespace corvala::harness
