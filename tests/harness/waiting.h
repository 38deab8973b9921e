#pragma once
// Waiting that keeps this thread's windows alive: every wait pumps the
// test thread's messages, so a fake launcher or any other window of the test
// answers the messages other processes send it meanwhile.
#include <functional>

namespace corvala::harness {

// Handles every message waiting for this thread, then returns.
void PumpMessages();
// Pumps for about `ms` milliseconds.
void PumpFor(unsigned ms);
// Pumps until `done` returns true (true) or `timeoutMs` passed (false).
bool WaitUntil(const std::function<bool()>& done, unsigned timeoutMs);
// The performance counter in milliseconds, for timing a run.
double NowMs();

}  // namespace corvala::harness
