// Olmbrick on large documents, driven from outside as a user would: the
// time from 解析到树 to the tree shown, and the longest time the window takes
// to answer WM_NULL during the parse, the fill and the opening of the
// largest node.
//   olmbrick_large_bench <Olmbrick.exe> <megabytes> members|array|string|one-line|result-line [limit seconds]
// members: an object of members, each an object of five fields with a
// three-element array (its top level, the largest node, opens with the fill;
// the benchmark then closes and opens it again). array: the same objects as
// the elements of the closed array member "data", which the benchmark opens.
// string: {"big":"..."} with one string of that many letters; instead of
// opening a node the benchmark selects the string's item and times the
// selection (the result box filled) and the window's answers meanwhile.
// string-parse: the same document, parsed and shown only (a build whose
// selection holds the window for minutes grows by gigabytes meanwhile).
// one-line: the editor alone, on the members document of that many
// megabytes with Chinese strings as an API sends it, minified to one line:
// put in, the caret to its end (Ctrl+End), scrolled sideways, a search, a
// character typed at the end and in the middle, each undone, a paste in the
// middle, then the indented document put in and 压缩代码 clicked; each step
// timed until the window answers at once again, with its longest answer.
// The same runs first on the document with each Chinese character as two
// letters (an ASCII line of the same length).
// result-line: the result box given one line of that many megabytes from
// outside (the tool itself shows at most 4 KB of a value there): put in,
// then idle, with the longest answer.
// Every run also gives the program's peak of committed memory.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/box_line_phase.h"
#include "bench/editor_phase.h"
#include "bench/large_text_bench.h"
#include "tests/harness/harness.h"

using namespace corvala::harness;

namespace {

constexpr int kTreeId = 1003;
constexpr int kEditorId = 1002;
constexpr int kMinifyId = 1005;
constexpr int kParseId = 1006;
constexpr int kProgressId = 1012;
constexpr int kResultId = 1011;
enum Phase { kParse, kFill, kExpand, kPhases };
enum class Shape { kMembers, kArray, kString, kStringParse };

// A query that gives up when the window does not answer within 50 ms.
bool Ask(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, msg, wParam, lParam, SMTO_NORMAL, 50, &answer)) return false;
  *result = static_cast<LRESULT>(answer);
  return true;
}

LRESULT Count(HWND tree) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(tree, TVM_GETCOUNT, 0, 0, SMTO_NORMAL, 600000, &answer);
  return static_cast<LRESULT>(answer);
}

LargeJson MakeOneStringJson(size_t bytes) {
  LargeJson doc;
  doc.text.reserve(bytes + 16);
  doc.text = "{\"big\":\"";
  for (size_t i = 0; i < bytes; ++i) doc.text += static_cast<char>('a' + i % 26);
  doc.text += "\"}";
  doc.members = 1;
  doc.nodes = 2;
  return doc;
}

double PeakMegabytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(process, &counters, sizeof(counters))) return -1;
  return static_cast<double>(counters.PeakPagefileUsage) / (1024.0 * 1024.0);
}

// The text without the blanks and line ends between tokens, as 压缩代码
// leaves it (the generated documents have no escapes in their strings).
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  bool inString = false;
  for (char c : text) {
    if (c == '"') inString = !inString;
    if (!inString && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) continue;
    line += c;
  }
  return line;
}

int MeasureResultLine(const std::wstring& exe, double mb, double limitMs) {
  const corvala::Text line = corvala::bench::SampleText(static_cast<size_t>(mb * 1000 * 1000));
  HWND window = nullptr;
  const auto run = corvala::bench::StartTool(exe, window);
  if (!window) return 1;
  PumpFor(500);
  std::printf("one line of %zu bytes in the result box\n", line.size());
  corvala::bench::PrintBoxLine("result box",
                               corvala::bench::MeasureBoxLine(window, FindControl(window, kResultId), nullptr, 0, 0,
                                                              line, limitMs),
                               false);
  run->Kill();
  return 0;
}

// One program run on `doc` (indented) and its one-line form: the long-line
// steps, the indented document put in and 压缩代码; then the peak memory.
bool MeasureOneLineRun(const std::wstring& exe, const char* kind, const std::string& indented, double limitMs) {
  const std::string line = OneLine(indented);
  HWND window = nullptr;
  const auto run = corvala::bench::StartTool(exe, window);
  if (!window) return false;
  HWND editor = FindControl(window, kEditorId);
  PumpFor(500);
  std::printf("%s: %zu bytes indented, %zu bytes on one line\n", kind, indented.size(), line.size());
  bool alive = corvala::bench::MeasureLongLineSteps(window, editor, line, limitMs);
  const double linePeakMb = PeakMegabytes(run->process());
  std::printf("  peak committed memory so far %.0f MB (%.1f bytes per byte of the line)\n", linePeakMb,
              linePeakMb * 1024 * 1024 / static_cast<double>(line.size()));
  using corvala::bench::MeasureEditorStep;
  using corvala::bench::ReportEditorStep;
  alive = alive && ReportEditorStep("indented document put in", MeasureEditorStep(window, limitMs, [&] {
    SetEditorText(editor, indented);
  }), editor, indented.size());
  alive = alive && ReportEditorStep("压缩代码 (one-line result shown)", MeasureEditorStep(window, limitMs, [&] {
    PostMessageW(FindControl(window, kMinifyId), BM_CLICK, 0, 0);
    PumpFor(200);
  }), editor, line.size());
  const double peakMb = PeakMegabytes(run->process());
  std::printf("  peak committed memory %.0f MB (%.1f bytes per byte of the line)\n", peakMb,
              peakMb * 1024 * 1024 / static_cast<double>(line.size()));
  run->Kill();
  return alive;
}

// The members document with Chinese strings, and the same with each
// Chinese character as two letters, each in a program run of its own.
int MeasureOneLine(const std::wstring& exe, double mb, double limitMs) {
  const LargeJson doc = MakeLargeChineseJson(static_cast<size_t>(mb * 1000 * 1000));
  const bool ascii = MeasureOneLineRun(exe, "ASCII (each Chinese character as two letters)", GbkAsLetters(doc.text), limitMs);
  const bool chinese = MeasureOneLineRun(exe, "Chinese strings", doc.text, limitMs);
  return ascii && chinese ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: olmbrick_large_bench <Olmbrick.exe> <megabytes> members|array|string|one-line|result-line [limit s]\n");
    return 2;
  }
  const std::wstring exe = corvala::ToWide(argv[1]);
  const double mb = std::atof(argv[2]);
  const std::string shapeName = argv[3];
  if (shapeName == "result-line") return MeasureResultLine(exe, mb, (argc > 4 ? std::atof(argv[4]) : 300) * 1000);
  if (shapeName == "one-line") return MeasureOneLine(exe, mb, (argc > 4 ? std::atof(argv[4]) : 300) * 1000);
  const Shape shape = shapeName == "array"    ? Shape::kArray
                      : shapeName == "string" ? Shape::kString
                      : shapeName == "string-parse" ? Shape::kStringParse
                                                    : Shape::kMembers;
  const bool oneString = shape == Shape::kString || shape == Shape::kStringParse;
  const bool wrapped = shape == Shape::kArray;
  const double limitMs = (argc > 4 ? std::atof(argv[4]) : 300) * 1000;
  const size_t bytes = static_cast<size_t>(mb * 1000 * 1000);
  const LargeJson doc = oneString ? MakeOneStringJson(bytes) : MakeLargeJson(bytes, wrapped);

  HWND window = nullptr;
  const auto run = corvala::bench::StartTool(exe, window);
  if (!window) return 1;
  HWND tree = FindControl(window, kTreeId);
  HWND bar = FindControl(window, kProgressId);
  HWND parse = FindControl(window, kParseId);
  const double setAt = NowMs();
  if (!SetEditorText(FindControl(window, kEditorId), doc.text)) return 1;
  PumpFor(500);
  // The editor lays a long line out when it paints it: the parse is timed
  // from a window that answers at once again, so that the paint of the new
  // text is not counted as the parse's.
  for (int quick = 0; quick < 3 && NowMs() - setAt < limitMs;) {
    const double asked = NowMs();
    DWORD_PTR unused = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(limitMs), &unused);
    quick = NowMs() - asked < 20 ? quick + 1 : 0;
    Sleep(20);
  }
  const double settledMs = NowMs() - setAt;

  AnswerProbe probe(window, kPhases, static_cast<unsigned>(limitMs));
  const double start = NowMs();
  double fillAt = -1, shownAt = -1, loadedAt = -1;
  ClickControl(window, kParseId);
  WaitUntil([&] { return !IsWindowEnabled(parse); }, 5000);
  // The fill begins when the bar counts nodes; the tree is shown with its
  // first items; it is loaded when 解析到树 is back.
  bool timedOut = false;
  while (loadedAt < 0) {
    const double now = NowMs() - start;
    if (now > limitMs) {
      timedOut = true;
      break;
    }
    LRESULT value = 0;
    if (fillAt < 0 && Ask(bar, PBM_GETRANGE, FALSE, 0, &value) && value == doc.nodes &&
        IsWindowVisible(bar)) {
      fillAt = now;
      probe.SetPhase(kFill);
    }
    if (shownAt < 0 && Ask(tree, TVM_GETCOUNT, 0, 0, &value) && value > 0) shownAt = now;
    if (shownAt >= 0 && IsWindowEnabled(parse)) loadedAt = now;
    Sleep(5);
  }
  double expandMs = -1;
  double selectMs = -1;
  size_t resultChars = 0;
  if (!timedOut && shape == Shape::kString) {
    // The string's item follows the root's; the selection is served inside
    // the send, so the send's time is the selection's.
    probe.SetPhase(kExpand);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0, SMTO_NORMAL, 600000, &answer);
    HTREEITEM root = reinterpret_cast<HTREEITEM>(answer);
    SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root),
                        SMTO_NORMAL, 600000, &answer);
    HTREEITEM big = reinterpret_cast<HTREEITEM>(answer);
    const double selectStart = NowMs();
    const UINT limit = static_cast<UINT>(limitMs);
    if (SendMessageTimeoutW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(big),
                            SMTO_NORMAL, limit, &answer)) {
      selectMs = NowMs() - selectStart;
      HWND result = FindControl(window, kResultId);
      SendMessageTimeoutW(result, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 600000, &answer);
      resultChars = answer;
    } else {
      timedOut = true;
    }
  } else if (!timedOut && !oneString) {
    probe.SetPhase(kExpand);
    LRESULT value = 0;
    HTREEITEM root = nullptr;
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0, SMTO_NORMAL, 600000, &answer);
    root = reinterpret_cast<HTREEITEM>(answer);
    HTREEITEM largest = root;
    if (wrapped) {
      SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root),
                          SMTO_NORMAL, 600000, &answer);
      largest = reinterpret_cast<HTREEITEM>(answer);
    } else {
      SendMessageTimeoutW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root),
                          SMTO_NORMAL, 600000, &answer);
    }
    const LRESULT before = Count(tree);
    const double expandStart = NowMs();
    SendMessageTimeoutW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(largest),
                        SMTO_NORMAL, 600000, &answer);
    const LRESULT want = before + (wrapped ? doc.members : 0);
    while (Count(tree) < want && NowMs() - expandStart < limitMs) Sleep(5);
    expandMs = NowMs() - expandStart;
    (void)value;
  }
  // A window that no longer answers is ended first: the probe waits for it.
  const double peakMb = PeakMegabytes(run->process());
  if (timedOut) run->Kill();
  probe.Stop();
  if (oneString) {
    std::printf("%5.0f MB %s | parse %7.0f ms | tree shown %7.0f ms after the click | loaded "
                "%7.0f ms | longest answer: parse %6.0f ms, fill %6.0f ms, selecting the item "
                "%6.0f ms (%6.0f ms to select, %zu characters shown) | peak %6.0f MB | text set and "
                "shown in the editor %6.0f ms%s\n",
                mb, shape == Shape::kString ? "string      " : "string-parse", fillAt, shownAt,
                loadedAt, probe.LongestMs(kParse), probe.LongestMs(kFill),
                probe.LongestMs(kExpand), selectMs, resultChars, peakMb, settledMs,
                timedOut ? "  [limit reached]" : "");
    run->Kill();
    return 0;
  }
  std::printf("%5.0f MB %-7s nodes %8d | parse %7.0f ms | tree shown %7.0f ms after the parse "
              "(%7.0f after the click) | loaded %7.0f ms | longest answer: parse %6.0f ms, fill "
              "%6.0f ms, opening the largest node %6.0f ms (%5.0f ms to open) | peak %6.0f MB%s\n",
              mb, wrapped ? "array" : "members", doc.nodes, fillAt, shownAt - fillAt, shownAt,
              loadedAt, probe.LongestMs(kParse), probe.LongestMs(kFill), probe.LongestMs(kExpand),
              expandMs, peakMb, timedOut ? "  [limit reached: not loaded]" : "");
  run->Kill();
  return 0;
}
