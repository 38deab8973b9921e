#pragma once
// A stand-in for the launcher's panel: a top-level window titled "Corvala"
// with the receiving half of the channel, recording every payload that
// arrives on the "Corvala" channel (hellos and heartbeats alike). It answers
// only while the test thread pumps messages (every harness wait does).
#include <windows.h>

#include <vector>

#include "framework/codepage.h"

namespace corvala::harness {

class FakeLauncher {
 public:
  FakeLauncher();
  ~FakeLauncher();
  FakeLauncher(const FakeLauncher&) = delete;
  FakeLauncher& operator=(const FakeLauncher&) = delete;

  HWND window() const { return window_; }
  // Every payload received, in order of arrival.
  const std::vector<Bytes>& payloads() const { return payloads_; }
  // The sending process of each payload, as the channel reports it.
  const std::vector<DWORD>& senders() const { return senders_; }
  // Non-empty payloads as text (the hellos); empty ones are heartbeats.
  std::vector<Text> hellos() const;
  size_t heartbeats() const;
  // Destroys the window: from now on, sends to "Corvala" fail.
  void Close();

 private:
  static void OnData();
  HWND window_ = nullptr;
  std::vector<Bytes> payloads_;
  std::vector<DWORD> senders_;
};

}  // namespace corvala::harness
