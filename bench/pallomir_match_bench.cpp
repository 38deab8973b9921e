// Pallomir's 匹配 and 替换 on many matches, driven from outside as a user
// would, after a first run on a short text (so the figures leave out the
// loading of the system's regular-expression library, a second or two under
// Wine on a busy machine, which only the first run of a program pays):
//   pallomir_match_bench <Pallomir.exe> <matches> plain|groups|empty [phase] [limit seconds]
// phase:
//   list (the default)  the time from the click to the list filled (匹配
//                       enabled again) and the longest WM_NULL answer meanwhile;
//   close               WM_CLOSE 1 s into the run: the time to the program's end;
//   again               the list filled, then a second run of another
//                       pattern ("(ab)12\r", a twelfth of the rows): its time
//                       and longest answer, the old rows going first;
//   close-full          the list filled, then WM_CLOSE: the time to the end;
//   replace             替换 instead: the time to the result shown (替换
//                       enabled again) and the longest answer meanwhile.
// plain: "ab\d+" over <matches> times "ab12 ", twelve to a line;
// groups: "(ab)(\d+)" over the same text; empty: "x*" over <matches> - 1
// characters, lines of 58 "b", a pattern that matches empty text at every
// position. Lines that fit the box: a word-wrapping edit box under Wine takes
// minutes over one line of some 100,000 characters, and as long over 100,000
// short lines.
//   pallomir_match_bench <Pallomir.exe> <bytes> line [limit seconds]
// line: one line of <bytes> bytes (GBK Chinese characters and ASCII words,
// no line break) put into the source box from outside with another tab
// current, then the source tab made current, then 匹配 of "word[a-z]" on
// it: each step with its longest answer. A step that reaches the limit ends
// the program and the bench.
#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/box_line_phase.h"
#include "bench/large_text_bench.h"
#include "tests/harness/harness.h"

using namespace corvala::harness;

namespace {

constexpr int kPatternId = 1002;
constexpr int kMatchId = 1004;
constexpr int kReplaceId = 1005;
constexpr int kSourceId = 1019;
constexpr int kListId = 1020;
constexpr int kReplaceResultId = 1021;
constexpr int kTabsId = 1009;
constexpr int kHelpPage = 0;
constexpr int kSourcePage = 1;

LRESULT RowCount(HWND list) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 50, &answer)) return -1;
  return static_cast<LRESULT>(answer);
}

LRESULT TextLength(HWND box) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 1000, &answer)) return -1;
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

struct Workload {
  std::string pattern;
  std::string source;
};

Workload WorkloadOf(const std::string& shape, long matches) {
  Workload work;
  if (shape == "empty") {
    work.pattern = "x*";
    const size_t length = static_cast<size_t>(matches > 0 ? matches - 1 : 0);
    while (work.source.size() < length) work.source += std::string(58, 'b') + "\r\n";
    work.source.resize(length);
  } else {
    work.pattern = shape == "groups" ? "(ab)(\\d+)" : "ab\\d+";
    work.source.reserve(static_cast<size_t>(matches) * 6);
    for (long i = 0; i < matches; ++i) work.source += (i % 12 == 11) ? "ab12\r\n" : "ab12 ";
  }
  return work;
}

class Session {
 public:
  Session(const std::wstring& exe, double limitMs) : limitMs_(limitMs) {
    StartOptions options;
    options.exe = exe;
    run_ = ProgramRun::Start(options);
    window_ = run_ ? run_->WaitForMainWindow() : nullptr;
    if (!window_) return;
    list_ = FindControl(window_, kListId);
    match_ = FindControl(window_, kMatchId);
    replace_ = FindControl(window_, kReplaceId);
    ok_ = SetTextPatiently(window_, kPatternId, "a") && SetTextPatiently(window_, kSourceId, "a");
    if (!ok_) return;
    ClickControl(window_, kMatchId);
    WaitUntil([&] { return !IsWindowEnabled(match_); }, 2000);
    WaitUntil([&] { return IsWindowEnabled(match_) != FALSE; }, 60000);
  }
  ~Session() {
    if (run_) run_->Kill();
  }

  bool Ok() const { return ok_; }
  HWND Window() const { return window_; }
  HWND List() const { return list_; }
  bool SetWork(const Workload& work) {
    const bool set = SetTextPatiently(window_, kPatternId, work.pattern) &&
                     SetTextPatiently(window_, kSourceId, work.source);
    PumpFor(500);
    return set;
  }

  // Clicks `button` and waits until it is enabled again: the time taken,
  // -1 when the limit came first; with `closeAfterMs`, WM_CLOSE then.
  double RunOnce(HWND button, AnswerProbe* probe, double closeAfterMs = -1) {
    const double start = NowMs();
    ClickControl(window_, GetDlgCtrlID(button));
    WaitUntil([&] { return !IsWindowEnabled(button); }, 5000);
    for (;;) {
      PumpFor(5);  // the fake launcher answers the heartbeat
      const double now = NowMs() - start;
      if (now > limitMs_) return -1;
      if (closeAfterMs >= 0 && now > closeAfterMs) {
        rowsAtClose_ = RowCount(list_);
        return now;
      }
      if (IsWindowEnabled(button)) {
        if (probe) probe->Stop();
        return now;
      }
    }
  }

  // WM_CLOSE and the time to the program's end; -1 when it did not end.
  double CloseAndWait() {
    const double start = NowMs();
    PostMessageW(window_, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    return run_->WaitForExit(static_cast<unsigned>(limitMs_), &exitCode) ? NowMs() - start : -1;
  }

  HWND MatchButton() const { return match_; }
  HWND ReplaceButton() const { return replace_; }
  LRESULT RowsAtClose() const { return rowsAtClose_; }
  double LimitMs() const { return limitMs_; }

 private:
  double limitMs_;
  std::unique_ptr<ProgramRun> run_;
  HWND window_ = nullptr;
  HWND list_ = nullptr;
  HWND match_ = nullptr;
  HWND replace_ = nullptr;
  bool ok_ = false;
  LRESULT rowsAtClose_ = -1;
};

const char* Unfinished(double took) { return took < 0 ? "  [limit reached: not done]" : ""; }

// The one long line in the source box, shown, and matched.
int MeasureSourceLine(Session& session, size_t bytes) {
  HWND window = session.Window();
  const corvala::Text line = corvala::bench::SampleText(bytes);
  std::printf("one line of %zu bytes in the source box\n", line.size());
  const corvala::bench::BoxLinePhases phases = corvala::bench::MeasureBoxLine(
      window, FindControl(window, kSourceId), FindControl(window, kTabsId), kSourcePage, kHelpPage, line,
      session.LimitMs());
  if (!corvala::bench::PrintBoxLine("source box", phases)) return 0;  // the session ends the program
  if (!SetTextPatiently(window, kPatternId, "word[a-z]")) return 1;
  size_t words = 0;
  for (size_t at = line.find(" word"); at != std::string::npos; at = line.find(" word", at + 1)) ++words;
  AnswerProbe probe(window, 1, static_cast<unsigned>(session.LimitMs()));
  const double listed = session.RunOnce(session.MatchButton(), &probe);
  probe.Stop();
  std::printf("  %-44s | listed   %8.0f ms | longest answer %7.0f ms | %ld rows of %zu%s\n", "match of \"word[a-z]\"",
              listed, probe.LongestMs(0), static_cast<long>(RowCount(session.List())), words, Unfinished(listed));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pallomir_match_bench <Pallomir.exe> <matches> plain|groups|empty "
                         "[list|close|again|close-full|replace] [limit s]\n");
    return 2;
  }
  const std::wstring exe = corvala::ToWide(argv[1]);
  const long matches = std::atol(argv[2]);
  const std::string shape = argv[3];
  int next = 4;
  std::string phase = "list";
  if (argc > next && !std::isdigit(static_cast<unsigned char>(argv[next][0]))) phase = argv[next++];
  const double limitMs = (argc > next ? std::atof(argv[next]) : 300) * 1000;

  FakeLauncher launcher;
  Session session(exe, limitMs);
  if (!session.Ok()) return 1;
  HWND window = session.Window();
  if (shape == "line") return MeasureSourceLine(session, static_cast<size_t>(matches));
  if (!session.SetWork(WorkloadOf(shape, matches))) return 1;

  if (phase == "replace") {
    AnswerProbe probe(window, 1, static_cast<unsigned>(limitMs));
    const double took = session.RunOnce(session.ReplaceButton(), &probe);
    probe.Stop();
    const LRESULT length = TextLength(FindControl(window, kReplaceResultId));
    std::printf("%7ld chars   %-6s | replaced %7.0f ms (result %ld chars) | longest answer %6.0f ms%s\n", matches - 1,
                shape.c_str(), took, static_cast<long>(length), probe.LongestMs(0), Unfinished(took));
    return 0;
  }
  if (phase == "close") {
    AnswerProbe probe(window, 1, static_cast<unsigned>(limitMs));
    const double ran = session.RunOnce(session.MatchButton(), nullptr, 1000);
    if (session.RowsAtClose() < 0 && ran >= 0) {
      std::printf("%7ld matches %-6s | the run ended after %.0f ms, before the close\n", matches, shape.c_str(), ran);
      return 0;
    }
    const double closed = session.CloseAndWait();
    probe.Stop();
    std::printf("%7ld matches %-6s | closed after 1 s of the run (%ld rows): program ended %6.0f ms after "
                "WM_CLOSE | longest answer %6.0f ms%s\n",
                matches, shape.c_str(), static_cast<long>(session.RowsAtClose()), closed, probe.LongestMs(0),
                closed < 0 ? "  [did not end]" : "");
    return 0;
  }

  AnswerProbe probe(window, 2, static_cast<unsigned>(limitMs));
  const double listed = session.RunOnce(session.MatchButton(), nullptr);
  const LRESULT rows = RowCount(session.List());
  if (phase == "list" || listed < 0) {
    probe.Stop();
    std::printf("%7ld matches %-6s | listed %8.0f ms (%ld rows) | longest answer %6.0f ms%s\n", matches,
                shape.c_str(), listed, static_cast<long>(rows), probe.LongestMs(0), Unfinished(listed));
    return 0;
  }
  if (phase == "again") {
    if (!SetTextPatiently(window, kPatternId, "(ab)12\\r")) return 1;
    PumpFor(500);
    probe.SetPhase(1);
    const double again = session.RunOnce(session.MatchButton(), &probe);
    std::printf("%7ld matches %-6s | after %ld rows, a run of \"(ab)12\\r\": listed %7.0f ms (%ld rows) | longest "
                "answer %6.0f ms%s\n",
                matches, shape.c_str(), static_cast<long>(rows), again, static_cast<long>(RowCount(session.List())),
                probe.LongestMs(1), Unfinished(again));
    return 0;
  }
  // close-full
  probe.Stop();
  const double closed = session.CloseAndWait();
  std::printf("%7ld matches %-6s | closed with %ld rows listed: program ended %6.0f ms after WM_CLOSE%s\n", matches,
              shape.c_str(), static_cast<long>(rows), closed, closed < 0 ? "  [did not end]" : "");
  return 0;
}
