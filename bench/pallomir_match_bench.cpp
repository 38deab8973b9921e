// Pallomir's 匹配 on many matches, driven from outside as a user would: the
// time from the click to the list filled (匹配 enabled again) after a first
// run on a short text, the longest
// time the window takes to answer WM_NULL meanwhile, and, with "close", the
// time from WM_CLOSE in the middle of the run to the end of the program.
//   pallomir_match_bench <Pallomir.exe> <matches> plain|groups|empty [close] [limit seconds]
// plain: "ab\d+" over <matches> times "ab12 ", twelve to a line;
// groups: "(ab)(\d+)" over the same text; empty: "x*" over <matches> - 1
// characters, lines of 58 "b", a pattern that matches empty text at every
// position. Lines that fit the box: a word-wrapping edit box under Wine takes
// minutes over one line of some 100,000 characters, and as long over 100,000
// short lines.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/harness/harness.h"

using namespace corvala::harness;

namespace {

constexpr int kPatternId = 1002;
constexpr int kMatchId = 1004;
constexpr int kSourceId = 1019;
constexpr int kListId = 1020;

LRESULT RowCount(HWND list) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 50, &answer)) return -1;
  return static_cast<LRESULT>(answer);
}

// A megabyte into the source box takes Wine's edit box longer than the
// harness's time-out for WM_SETTEXT.
bool SetTextPatiently(HWND window, int id, const std::string& text) {
  const std::wstring wide = corvala::ToWide(text);
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(FindControl(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()),
                             SMTO_NORMAL, 600000, &result) != 0 && result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pallomir_match_bench <Pallomir.exe> <matches> plain|groups|empty [close] [limit s]\n");
    return 2;
  }
  const std::wstring exe = corvala::ToWide(argv[1]);
  const long matches = std::atol(argv[2]);
  const std::string shape = argv[3];
  int next = 4;
  const bool close = argc > next && std::string(argv[next]) == "close";
  if (close) ++next;
  const double limitMs = (argc > next ? std::atof(argv[next]) : 300) * 1000;

  std::string pattern, source;
  if (shape == "empty") {
    pattern = "x*";
    const size_t length = static_cast<size_t>(matches > 0 ? matches - 1 : 0);
    while (source.size() < length) source += std::string(58, 'b') + "\r\n";
    source.resize(length);
  } else {
    pattern = shape == "groups" ? "(ab)(\\d+)" : "ab\\d+";
    source.reserve(static_cast<size_t>(matches) * 6);
    for (long i = 0; i < matches; ++i) source += (i % 12 == 11) ? "ab12\r\n" : "ab12 ";
  }

  FakeLauncher launcher;
  StartOptions options;
  options.exe = exe;
  auto run = ProgramRun::Start(options);
  if (!run) return 1;
  HWND window = run->WaitForMainWindow();
  if (!window) return 1;
  HWND list = FindControl(window, kListId);
  HWND match = FindControl(window, kMatchId);
  // A first run on a short text, so the figures leave out the loading of the
  // system's regular-expression library (a second or two under Wine on a
  // busy machine), which only the first run of a program pays.
  if (!SetTextPatiently(window, kPatternId, "a") || !SetTextPatiently(window, kSourceId, "a")) return 1;
  ClickControl(window, kMatchId);
  WaitUntil([&] { return !IsWindowEnabled(match); }, 2000);
  WaitUntil([&] { return IsWindowEnabled(match) != FALSE; }, 60000);
  if (!SetTextPatiently(window, kPatternId, pattern) || !SetTextPatiently(window, kSourceId, source)) return 1;
  PumpFor(500);

  AnswerProbe probe(window, 1, 600000);
  const double start = NowMs();
  ClickControl(window, kMatchId);
  WaitUntil([&] { return !IsWindowEnabled(match); }, 5000);
  double doneAt = -1, closedAt = -1;
  LRESULT rowsAtClose = -1;
  bool timedOut = false;
  for (;;) {
    PumpFor(5);  // the fake launcher answers the heartbeat
    const double now = NowMs() - start;
    if (now > limitMs) {
      timedOut = true;
      break;
    }
    if (close && now > 1000) {
      rowsAtClose = RowCount(list);
      const double closeStart = NowMs();
      PostMessageW(window, WM_CLOSE, 0, 0);
      DWORD exitCode = 0;
      if (run->WaitForExit(static_cast<unsigned>(limitMs), &exitCode)) closedAt = NowMs() - closeStart;
      break;
    }
    if (IsWindowEnabled(match)) {
      doneAt = now;
      break;
    }
  }
  probe.Stop();
  const LRESULT rows = close ? rowsAtClose : RowCount(list);
  if (close && rowsAtClose < 0 && doneAt >= 0) {
    std::printf("%7ld matches %-6s | the run ended after %.0f ms, before the close\n", matches, shape.c_str(), doneAt);
  } else if (close) {
    std::printf("%7ld matches %-6s | closed after 1 s of the run (%ld rows): program ended %6.0f ms after "
                "WM_CLOSE | longest answer %6.0f ms%s\n",
                matches, shape.c_str(), static_cast<long>(rows), closedAt, probe.LongestMs(0),
                closedAt < 0 ? "  [did not end]" : "");
  } else {
    std::printf("%7ld matches %-6s | listed %8.0f ms (%ld rows) | longest answer %6.0f ms%s\n", matches,
                shape.c_str(), doneAt, static_cast<long>(rows), probe.LongestMs(0),
                timedOut ? "  [limit reached: not done]" : "");
  }
  run->Kill();
  return 0;
}
