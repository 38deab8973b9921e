// Tessivar loading a script of many global functions, driven from outside
// as a user would: the time from 加载代码 to the list filled and the buttons
// back, and the longest time the window takes to answer WM_NULL meanwhile,
// for a first press and a second one on the same code; after a count above
// 200, a load of a script of 200 functions (the long list emptied first)
// and, after the count again, a close: the time to the program's end.
// After the first press on more than 200 functions, the last row of the
// list is selected (its definition is found and selected in the editor).
// An argument one-line=MB instead measures the editor alone on a script of
// that many megabytes on one line, as bundlers write it: put in, the caret to
// its end (Ctrl+End), scrolled sideways; each step timed until the window
// answers at once again, with its longest answer.
//   tessivar_load_bench <Tessivar.exe> <limit seconds> <function count>|one-line=MB ...
// A fake launcher keeps the tool's heartbeat answered; each count gets a
// fresh program run.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "bench/editor_phase.h"
#include "tests/harness/harness.h"
#include "tests/harness/large_json.h"
#include "tests/harness/long_text.h"

using namespace corvala::harness;

namespace {

constexpr int kLoadId = 1001;
constexpr int kEditorId = 1010;
constexpr int kFunctionListId = 1011;
constexpr int kLogId = 1013;
// The editor's messages, without its header.
constexpr UINT kSciGetSelectionStart = 2143;
// The short script loaded after a long one.
constexpr int kSmallCount = 200;

// One global function per line, with zero to three parameters.
std::string ScriptOfFunctions(int count) {
  static const char* const kParameters[] = {"", "a", "a,b", "a,b,c"};
  std::string code;
  for (int i = 0; i < count; ++i) {
    code += "function f" + std::to_string(i) + "(" + kParameters[i % 4] + "){return " + std::to_string(i) +
            ";}\r\n";
  }
  return code;
}

// The list's row count, or -1 when the window does not answer within 50 ms.
long Rows(HWND list) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 50, &answer)) return -1;
  return static_cast<long>(answer);
}

// The text length of a box, or -1 when the window does not answer within 50 ms.
long TextLength(HWND box) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 50, &answer)) return -1;
  return static_cast<long>(answer);
}

// A minified bundle: one line of functions, objects, strings of Chinese
// text (GBK) and numbers.
std::string OneLineScript(size_t bytes) {
  std::string code;
  code.reserve(bytes + 128);
  for (int i = 0; code.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    code += "var v" + n + "={name:\"项目" + n + "\",note:\"" + ChinesePhrase(i, 8) + "\",size:" + n +
            ",run:function(a,b){return a*" + n + "+b;}};if(v" + n + ".size>3){v" + n + ".run(1,2);}";
  }
  return code;
}

LRESULT EditorSend(HWND editor, UINT msg) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(editor, msg, 0, 0, SMTO_NORMAL, 600000, &answer);
  return static_cast<LRESULT>(answer);
}

// Makes `row` the list's current row as a click does.
bool SelectRow(HWND list, int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  RemoteBuffer remote(list, sizeof(item));
  if (!remote.ok() || !remote.Write(&item, sizeof(item))) return false;
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), remote.lparam(), SMTO_NORMAL, 600000,
                      &answer);
  return true;
}

// The bundle with each Chinese character as two letters (an ASCII line of
// the same length), then as it is, each in a program run of its own.
void MeasureOneLine(const std::wstring& exe, double mb, double limitMs) {
  const std::string chinese = OneLineScript(static_cast<size_t>(mb * 1000 * 1000));
  const std::pair<const char*, std::string> lines[] = {
      {"ASCII (each Chinese character as two letters)", GbkAsLetters(chinese)}, {"Chinese strings", chinese}};
  for (const auto& [kind, code] : lines) {
    FakeLauncher launcher;
    HWND window = nullptr;
    const auto run = corvala::bench::StartTool(exe, window);
    if (!window) {
      std::printf("one line of %.1f MB | the program did not start\n", mb);
      return;
    }
    HWND editor = FindControl(window, kEditorId);
    PumpFor(500);
    std::printf("%s: one line of %zu bytes\n", kind, code.size());
    corvala::bench::MeasureLongLineSteps(window, editor, code, limitMs);
    run->Kill();
  }
}

bool Enabled(HWND button) { return IsWindowEnabled(button) != FALSE; }

// One press of 加载代码 on the editor's code of `count` functions: the time
// to the list filled and the success line logged, and the longest answer.
// False when the load did not end within the limit.
bool Press(HWND window, int count, size_t bytes, const char* press, double limitMs) {
  HWND list = FindControl(window, kFunctionListId);
  HWND load = FindControl(window, kLoadId);
  PumpFor(500);
  // A window that never answers within the limit counts as that long.
  AnswerProbe probe(window, 1, static_cast<unsigned>(limitMs));
  HWND logBox = FindControl(window, kLogId);
  const long logBefore = TextLength(logBox);
  const double start = NowMs();
  ClickControl(window, kLoadId);
  // Done when the buttons are back after the load has logged.
  bool done = false;
  WaitUntil([&] {
    done = Enabled(load) && Rows(list) == count && TextLength(logBox) > logBefore;
    return done || NowMs() - start > limitMs;
  }, static_cast<unsigned>(limitMs) + 1000);
  const double took = NowMs() - start;
  probe.Stop();
  const std::string log = done ? ReadLongText(logBox) : std::string();
  const std::string tail = "-->当前代码:加载成功";
  const bool logged = log.size() >= tail.size() && log.compare(log.size() - tail.size(), tail.size(), tail) == 0;
  std::printf("%6d functions (%8zu bytes) %-11s | loaded %9.0f ms | longest answer %7.0f ms (%ld probes)%s\n",
              count, bytes, press, took, probe.LongestMs(0), probe.Sends(0),
              !done ? "  [limit reached: not loaded]" : (logged ? "" : "  [log does not end with the success line]"));
  std::fflush(stdout);
  return done;
}

void Measure(const std::wstring& exe, int count, double limitMs) {
  FakeLauncher launcher;
  HWND window = nullptr;
  const auto run = corvala::bench::StartTool(exe, window);
  if (!window) {
    std::printf("%6d functions | the program did not start\n", count);
    return;
  }
  const std::string code = ScriptOfFunctions(count);
  if (!SetEditorText(FindControl(window, kEditorId), code)) {
    std::printf("%6d functions | the editor text could not be set\n", count);
    return;
  }
  SetControlText(window, kLogId, "");

  // The first press, then a second on the same code: that one also
  // empties the list and appends to a log that holds the first load's lines.
  for (const char* press : {"first", "again"}) {
    if (!Press(window, count, code.size(), press, limitMs)) {
      run->Kill();
      return;
    }
  }
  if (count > kSmallCount) {
    // The last row: its definition is found near the end of the code and
    // selected, the editor scrolled there.
    HWND editor = FindControl(window, kEditorId);
    const std::string definition = "function f" + std::to_string(count - 1) + "(";
    const size_t want = code.find(definition);
    const auto phase = corvala::bench::MeasureEditorStep(window, limitMs, [&] {
      SelectRow(FindControl(window, kFunctionListId), count - 1);
    });
    const LRESULT start = EditorSend(editor, kSciGetSelectionStart);
    std::printf("%6d functions, row %d selected", count, count - 1);
    corvala::bench::PrintEditorPhase("", phase,
                                     static_cast<size_t>(start) == want ? "" : "  [definition not selected]");
  }
  if (count > kSmallCount) {
    const std::string small = ScriptOfFunctions(kSmallCount);
    const std::string what = "after " + std::to_string(count);
    if (!SetEditorText(FindControl(window, kEditorId), small) ||
        !Press(window, kSmallCount, small.size(), what.c_str(), limitMs)) {
      run->Kill();
      return;
    }
    // The long list once more, then the close.
    if (!SetEditorText(FindControl(window, kEditorId), code) ||
        !Press(window, count, code.size(), "last", limitMs)) {
      run->Kill();
      return;
    }
    PumpFor(500);
    const double start = NowMs();
    PostMessageW(window, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    const bool ended = run->WaitForExit(static_cast<unsigned>(limitMs), &exitCode);
    std::printf("%6d functions listed, WM_CLOSE | program ended %7.0f ms after it%s\n", count, NowMs() - start,
                ended ? "" : "  [did not end]");
    std::fflush(stdout);
  }
  run->Kill();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tessivar_load_bench <Tessivar.exe> <limit seconds> <function count>|one-line=MB ...\n");
    return 2;
  }
  const std::wstring exe = corvala::ToWide(argv[1]);
  const double limitMs = std::atof(argv[2]) * 1000;
  for (int i = 3; i < argc; ++i) {
    const std::string what = argv[i];
    if (what.rfind("one-line=", 0) == 0) {
      MeasureOneLine(exe, std::atof(what.c_str() + 9), limitMs);
    } else {
      Measure(exe, std::atoi(argv[i]), limitMs);
    }
  }
  return 0;
}
