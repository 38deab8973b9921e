#include "tests/harness/fake_launcher.h"

#include "framework/channel.h"

namespace corvala::harness {
namespace {

// The channel table is one per process and never forgets a channel, so the
// "Corvala" channel is registered once; each fake launcher then subclasses
// its own window and becomes the one the callback records into.
FakeLauncher* g_current = nullptr;
bool g_registered = false;
const wchar_t kClassName[] = L"CorvalaFakeLauncher";
const char kChannelName[] = "Corvala";

void RegisterWindowClass() {
  static bool done = false;
  if (done) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&wc);
  done = true;
}

}  // namespace

FakeLauncher::FakeLauncher() {
  RegisterWindowClass();
  window_ = CreateWindowExW(0, kClassName, L"Corvala", WS_POPUP | WS_VISIBLE, 900, 600, 200, 100,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  g_current = this;
  SubclassChannelWindow(window_);
  if (!g_registered) g_registered = RegisterChannel(kChannelName, &FakeLauncher::OnData);
}

FakeLauncher::~FakeLauncher() {
  Close();
  if (g_current == this) g_current = nullptr;
}

void FakeLauncher::Close() {
  if (window_) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
}

void FakeLauncher::OnData() {
  if (!g_current) return;
  g_current->payloads_.push_back(FetchChannelData(kChannelName));
  g_current->senders_.push_back(FetchChannelSender(kChannelName));
}

std::vector<Text> FakeLauncher::hellos() const {
  std::vector<Text> texts;
  for (const Bytes& p : payloads_) {
    if (!p.empty()) texts.emplace_back(p.begin(), p.end());
  }
  return texts;
}

size_t FakeLauncher::heartbeats() const {
  size_t n = 0;
  for (const Bytes& p : payloads_) n += p.empty() ? 1 : 0;
  return n;
}

}  // namespace corvala::harness
