// The large text box on its own, in this process: for texts of a few very
// long lines and of many short ones, the time the set call takes, the time
// until the box has painted it, and the longest time the window takes to
// answer WM_NULL (sent from another thread) once it is painted: left alone,
// scrolled page by page, to its end and back, to the start of each of its
// first lines, and clicked in; and the
// memory committed for the text (the box keeps the layouts of a page of
// lines: for a line of millions of characters, about ten bytes a character).
//   large_text_box_bench
// The box has the size and font of Vintrell's output box.
#include <windows.h>

#include <Scintilla.h>
#include <psapi.h>

#include <cctype>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/large_text_bench.h"
#include "framework/forms/form.h"
#include "framework/forms/kinds.h"
#include "tests/harness/answer_probe.h"
#include "tests/harness/waiting.h"

using namespace corvala;
using namespace corvala::harness;

namespace {

enum Phase { kSetting, kQuiet, kScroll, kJump, kClick, kPhases };

forms::FormSpec BoxSpec() {
  forms::FormSpec spec = forms::ToolFormSpec("large text box");
  spec.fontName = "微软雅黑";
  return spec;
}

struct BoxForm : forms::Form {
  BoxForm() : Form(BoxSpec(), {forms::MakeRow(forms::LargeTextBoxKind, "box", 6, 256, 706, 256)}) {}
  forms::LargeTextBox* Box() const { return FindAs<forms::LargeTextBox>("box"); }
};

// The URL form of `text` (every byte but letters, digits, "-" and "." as
// "%" and two hexadecimal digits): one line of about three characters a byte.
Text UrlForm(const Text& text) {
  Text form;
  form.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || byte == '-' || byte == '.') {
      form += c;
    } else {
      form += '%';
      form += "0123456789ABCDEF"[byte >> 4];
      form += "0123456789ABCDEF"[byte & 15];
    }
  }
  return form;
}

// `lines` copies of `line`, each ended by CR LF but the last.
Text Lines(const Text& line, int lines) {
  Text text;
  for (int i = 0; i < lines; ++i) text += (i ? "\r\n" : "") + line;
  return text;
}

double CommittedMb() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof(counters));
  return counters.PagefileUsage / 1048576.0;
}

// Stops the probe while this thread goes on answering: a probe that waits
// for an answer from this thread could not end while this thread waits for
// it (and the wait would count as an unanswered send).
void StopAnswering(AnswerProbe& probe) {
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    probe.Stop();
    stopped = true;
  });
  while (!stopped) PumpFor(5);
  stopper.join();
}

// Until the box has painted what it was given; false at the limit.
bool WaitPainted(HWND box, double startMs, double limitMs) {
  while (NowMs() - startMs < limitMs) {
    PumpFor(5);
    if (!GetUpdateRect(box, nullptr, FALSE)) return true;
  }
  return false;
}

void Measure(const char* name, const Text& text) {
  BoxForm form;
  if (!form.Show()) return;
  forms::LargeTextBox* box = form.Box();
  HWND hwnd = box->Handle();
  PumpFor(300);
  const double memoryBefore = CommittedMb();
  AnswerProbe probe(form.Handle(), kPhases, 60000);
  double start = NowMs();
  box->SetBoxText(text);
  const double setMs = NowMs() - start;
  const bool painted = WaitPainted(hwnd, start, 60000);
  const double shownMs = NowMs() - start;
  probe.SetPhase(kQuiet);
  PumpFor(2000);
  probe.SetPhase(kScroll);
  bench::ScrollThrough(hwnd);
  // As the scroll bar's thumb dragged to the start of each of the first
  // lines, which the box may have laid out long before.
  probe.SetPhase(kJump);
  for (LRESULT line = 1; line < 8 && line < box->Send(SCI_GETLINECOUNT); ++line) {
    PostMessageW(hwnd, SCI_SETFIRSTVISIBLELINE, static_cast<WPARAM>(box->Send(SCI_VISIBLEFROMDOCLINE, line)), 0);
    PumpFor(300);
  }
  probe.SetPhase(kClick);
  for (int click = 0; click < 3; ++click) {
    const LPARAM at = MAKELPARAM(100 + 150 * click, 40 + 60 * click);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    PumpFor(300);
  }
  StopAnswering(probe);
  const bool exact = box->BoxText() == text;
  std::printf("%-25s | %9zu bytes %7ld lines | set %6.0f ms | shown %6.0f ms%s | longest answer: setting %5.0f ms, "
              "left alone %4.0f ms, scrolled %4.0f ms, to each line %4.0f ms, clicked %4.0f ms | memory +%5.0f MB | text %s\n",
              name, text.size(), static_cast<long>(box->Send(SCI_GETLINECOUNT)), setMs, shownMs,
              painted ? "" : " (limit)", probe.LongestMs(kSetting), probe.LongestMs(kQuiet),
              probe.LongestMs(kScroll), probe.LongestMs(kJump), probe.LongestMs(kClick), CommittedMb() - memoryBefore,
              exact ? "exact" : "CHANGED");
  std::fflush(stdout);
}

}  // namespace

int main() {
  Measure("10 MiB in 150,000 lines", bench::SampleText(10u << 20, 50));
  const Text urlLine = UrlForm(bench::SampleText(1u << 20));
  Measure("1 line of 2.3M characters", urlLine);
  Measure("6 lines of 2.3M each", Lines(urlLine, 6));
  // As Vintrell's one-key report of a megabyte: long lines, then many short.
  Measure("6 long, 40,000 short lines", Lines(urlLine, 6) + "\r\n" + bench::SampleText(2u << 20, 50));
  return 0;
}
