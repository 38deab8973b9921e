// The window inspector's tree refresh over many top-level windows of one
// program (window_crowd), driven from outside: the time 刷新窗口数 takes, the
// items it lists and the longest time the inspector takes to answer WM_NULL
// meanwhile; once with the crowd answering, once just after its thread
// stopped answering, and once when the system already reckons it hung.
//   quenmoor_refresh_bench <Quenmoor.exe> <window_crowd.exe> [windows] [rounds]
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/harness/harness.h"

using namespace corvala::harness;

namespace {

constexpr int kTreeId = 1005;
constexpr WPARAM kRefreshItem = 0x9000 + 21;
constexpr UINT kCrowdHangMessage = WM_APP + 1;
// Long enough for every hung round; the crowd answers again afterwards.
constexpr DWORD kHangMs = 40000;
// Wine reckons a thread hung after five seconds without reading messages.
constexpr DWORD kHungAfterMs = 5500;
enum Phase { kIdle, kAnswering, kJustStopped, kHung, kPhases };
const char* const kPhaseNames[kPhases] = {"idle", "crowd answering", "crowd just stopped",
                                          "crowd hung"};

long TreeCount(HWND tree) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(tree, TVM_GETCOUNT, 0, 0, SMTO_NORMAL, 60000, &answer);
  return static_cast<long>(answer);
}

// One refresh through the menu item, as the user chooses it; its time.
double Refresh(HWND inspector) {
  const double start = NowMs();
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(inspector, WM_COMMAND, kRefreshItem, 0, SMTO_NORMAL, 600000, &answer);
  return NowMs() - start;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: quenmoor_refresh_bench <Quenmoor.exe> <window_crowd.exe> [windows] [rounds]\n");
    return 2;
  }
  const int windows = argc > 3 ? std::atoi(argv[3]) : 500;
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
  StartOptions crowdOptions;
  crowdOptions.exe = corvala::ToWide(argv[2]);
  crowdOptions.arguments = std::to_wstring(windows);
  auto crowd = ProgramRun::Start(crowdOptions);
  if (!crowd) return 1;
  HWND first = nullptr;
  WaitUntil([&] {
    const auto all = TopWindowsOfProcess(crowd->pid());
    if (static_cast<int>(all.size()) < windows) return false;
    first = all.front();
    return true;
  }, 60000);
  if (!first) return 1;

  StartOptions inspectorOptions;
  inspectorOptions.exe = corvala::ToWide(argv[1]);
  inspectorOptions.subfolder = L"插件";
  const double startAt = NowMs();
  auto inspector = ProgramRun::Start(inspectorOptions);
  if (!inspector) return 1;
  HWND main = inspector->WaitForMainWindow(600000);
  if (!main) return 1;
  const double shownMs = NowMs() - startAt;
  HWND tree = FindControl(main, kTreeId);
  PumpFor(500);

  AnswerProbe probe(main, kPhases, 600000);
  auto measure = [&](Phase phase) {
    probe.SetPhase(phase);
    const double took = Refresh(main);
    probe.SetPhase(kIdle);
    std::printf("%5d windows | %-19s | refresh %7.0f ms | %5ld items | longest answer %6.0f ms\n",
                windows, kPhaseNames[phase], took, TreeCount(tree), probe.LongestMs(phase));
    std::fflush(stdout);
  };
  std::printf("%5d windows | inspector shown %7.0f ms after its start\n", windows, shownMs);
  for (int i = 0; i < rounds; ++i) measure(kAnswering);
  PostMessageW(first, kCrowdHangMessage, kHangMs, 0);
  Sleep(100);
  DWORD_PTR unused = 0;
  if (SendMessageTimeoutW(first, WM_NULL, 0, 0, SMTO_NORMAL, 300, &unused)) {
    std::printf("the crowd still answers: the hung rounds measure nothing\n");
  }
  measure(kJustStopped);
  Sleep(kHungAfterMs);
  measure(kHung);
  probe.Stop();
  inspector->Kill();
  crowd->Kill();
  return 0;
}
