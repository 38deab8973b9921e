// Vintrell on a large input, driven from outside as a user would: the time
// until the input box shows a pasted text, the time from a menu item to its
// result shown (converted, put into the output box and painted), and the
// longest time the window takes to answer WM_NULL once the result is shown:
// left alone, with the output box repainted, and scrolled through; and the
// memory the tool has committed by then.
//   vintrell_large_bench <Vintrell.exe> <kilobytes> text|line [limit seconds]
// text: Chinese and ASCII words in lines of about 60 characters; line: the
// same words without a line break. Each item runs in a fresh copy of the
// tool, so an item that reaches the limit does not hold the next one.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/large_text_bench.h"
#include "tests/harness/harness.h"

using namespace corvala::harness;

namespace {

constexpr int kInputId = 1001;
constexpr int kOutputId = 1003;
// Menu items: 40000 + 100 x menu + item.
struct BenchItem {
  const char* name;
  int command;
};
constexpr BenchItem kItems[] = {
    {"URL-encode (GBK)", 40101},
    {"Base64 encode", 40107},
    {"one-key encode", 40501},
};
// Once the result is shown: the window left alone, the output box repainted
// (as when it is uncovered), the box scrolled page by page, to its end and
// back.
enum Phase { kConverting, kQuiet, kRepaint, kScroll, kPhases };

// Sends and waits up to `limitMs`; false when the window did not answer.
bool SendWaiting(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, double limitMs) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(window, msg, wParam, lParam, SMTO_NORMAL, static_cast<UINT>(limitMs),
                             &answer) != 0;
}

// Until the window and the box have painted what they were given (their
// update regions are empty); false at the limit.
bool WaitPainted(HWND window, HWND box, double startMs, double limitMs) {
  while (NowMs() - startMs < limitMs) {
    if (!SendWaiting(window, WM_NULL, 0, 0, limitMs)) return false;
    if (!GetUpdateRect(box, nullptr, FALSE) && !GetUpdateRect(window, nullptr, FALSE)) return true;
    PumpFor(5);
  }
  return false;
}

struct Figures {
  double inputMs = -1;
  double shownMs = -1;
  double handledMs = -1;
  long characters = 0;
  double memoryMb = -1;  // committed by the tool once the result is shown
  double longestMs[kPhases] = {-1, -1, -1, -1};
};

// One fresh tool: the input put in, the item run, the result looked at.
Figures RunItem(const std::wstring& exe, const corvala::Text& input, const BenchItem& item,
                double limitMs) {
  Figures figures;
  FakeLauncher launcher;  // the tool's heartbeat ends it without one
  StartOptions options;
  options.exe = exe;
  options.subfolder = L"插件";
  auto run = ProgramRun::Start(options);
  if (!run) return figures;
  HWND window = run->WaitForMainWindow();
  if (!window) return figures;
  HWND inputBox = FindControl(window, kInputId);
  HWND outputBox = FindControl(window, kOutputId);
  PumpFor(300);

  const std::wstring wide = corvala::ToWide(input);
  double start = NowMs();
  if (!SendWaiting(inputBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), limitMs) ||
      !WaitPainted(window, inputBox, start, limitMs)) {
    run->Kill();
    return figures;
  }
  figures.inputMs = NowMs() - start;

  AnswerProbe probe(window, kPhases, static_cast<unsigned>(limitMs));
  start = NowMs();
  const bool handled = SendWaiting(window, WM_COMMAND, static_cast<WPARAM>(item.command), 0, limitMs);
  figures.handledMs = NowMs() - start;
  if (handled && WaitPainted(window, outputBox, start, limitMs)) {
    figures.shownMs = NowMs() - start;
    probe.SetPhase(kQuiet);
    PumpFor(2000);
    probe.SetPhase(kRepaint);
    InvalidateRect(outputBox, nullptr, TRUE);
    PumpFor(500);
    probe.SetPhase(kScroll);
    corvala::bench::ScrollThrough(outputBox);
    probe.Stop();
    for (int phase = kQuiet; phase < kPhases; ++phase) figures.longestMs[phase] = probe.LongestMs(phase);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    // Kernel32's form of the call: no psapi library needed.
    if (K32GetProcessMemoryInfo(run->process(), &memory, sizeof(memory))) figures.memoryMb = memory.PagefileUsage / 1048576.0;
    DWORD_PTR length = 0;
    SendMessageTimeoutW(outputBox, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, static_cast<UINT>(limitMs), &length);
    figures.characters = static_cast<long>(length);
  }
  probe.Stop();
  run->Kill();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: vintrell_large_bench <Vintrell.exe> <kilobytes> text|line [limit s]\n");
    return 2;
  }
  const std::wstring exe = corvala::ToWide(argv[1]);
  const long kilobytes = std::atol(argv[2]);
  const bool lines = std::string(argv[3]) != "line";
  const double limitMs = (argc > 4 ? std::atof(argv[4]) : 120) * 1000;
  const corvala::Text input = corvala::bench::SampleText(static_cast<size_t>(kilobytes) * 1024, lines ? 60 : 0);
  for (const BenchItem& item : kItems) {
    const Figures f = RunItem(exe, input, item, limitMs);
    if (f.inputMs < 0) {
      std::printf("%5ld KB %-4s %-17s | input not shown within the limit\n", kilobytes, lines ? "text" : "line",
                  item.name);
      continue;
    }
    if (f.shownMs < 0) {
      std::printf("%5ld KB %-4s %-17s | input shown %7.0f ms | [limit reached: result not shown]\n", kilobytes,
                  lines ? "text" : "line", item.name, f.inputMs);
      continue;
    }
    std::printf("%5ld KB %-4s %-17s | input shown %6.0f ms | result shown %6.0f ms (handled %6.0f ms) "
                "| %8ld characters | longest answer once shown: left alone %4.0f ms, repainted %4.0f ms, "
                "scrolled %4.0f ms | memory %4.0f MB\n",
                kilobytes, lines ? "text" : "line", item.name, f.inputMs, f.shownMs, f.handledMs,
                f.characters, f.longestMs[kQuiet], f.longestMs[kRepaint], f.longestMs[kScroll], f.memoryMb);
    std::fflush(stdout);
  }
  return 0;
}
