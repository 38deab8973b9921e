#pragma once
// What the benchmarks of a code editor share: one step a user takes (a text
// put in, a key, a scroll), timed until the window answers at once again,
// with the longest WM_NULL answer meanwhile.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "tests/harness/harness.h"

namespace corvala::bench {

// A tool of the benchmarks, started from `exe` in a run folder of its own;
// `window` gets its main window, null when the start or the window failed.
inline std::unique_ptr<harness::ProgramRun> StartTool(const std::wstring& exe, HWND& window) {
  harness::StartOptions options;
  options.exe = exe;
  auto run = harness::ProgramRun::Start(options);
  window = run ? run->WaitForMainWindow() : nullptr;
  return run;
}

struct EditorPhase {
  double tookMs = 0;     // from the step to the window answering at once again
  double longestMs = 0;  // longest WM_NULL answer meanwhile
  bool settled = false;  // false when the limit came first
};

// Waits until the window has answered three WM_NULLs in a row within 20 ms
// each: a long line is laid out when it is painted, after the message that
// put it in has returned. False when `limitMs` passed first.
inline bool SettleWindow(HWND window, double since, double limitMs) {
  for (int quick = 0; quick < 3;) {
    if (harness::NowMs() - since > limitMs) return false;
    const double asked = harness::NowMs();
    DWORD_PTR unused = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(limitMs), &unused);
    quick = harness::NowMs() - asked < 20 ? quick + 1 : 0;
    Sleep(20);
  }
  return true;
}

// Runs `step` (which sends or posts to the window) with the window probed
// from a thread of its own, and waits until it has settled.
inline EditorPhase MeasureEditorStep(HWND window, double limitMs, const std::function<void()>& step) {
  harness::AnswerProbe probe(window, 1, static_cast<unsigned>(limitMs));
  EditorPhase phase;
  const double start = harness::NowMs();
  step();
  harness::PumpFor(100);
  phase.settled = SettleWindow(window, start, limitMs);
  phase.tookMs = harness::NowMs() - start;
  probe.Stop();
  phase.longestMs = probe.LongestMs(0);
  return phase;
}

inline void PrintEditorPhase(const char* what, const EditorPhase& phase, const char* note = "") {
  std::printf("  %-44s | settled %8.0f ms | longest answer %7.0f ms%s%s\n", what, phase.tookMs, phase.longestMs,
              phase.settled ? "" : "  [limit reached]", note);
  std::fflush(stdout);
}

// The editor's text length, however long the window takes to answer.
inline LRESULT EditorLength(HWND editor) {
  constexpr UINT kSciGetLength = 2006;
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(editor, kSciGetLength, 0, 0, SMTO_NORMAL, 600000, &answer);
  return static_cast<LRESULT>(answer);
}

// Prints a step with a note when the editor does not hold `want` bytes
// after it; false when the step reached the limit.
inline bool ReportEditorStep(const char* what, const EditorPhase& phase, HWND editor, size_t want) {
  const LRESULT length = EditorLength(editor);
  const std::string note =
      static_cast<size_t>(length) == want ? "" : "  [editor length " + std::to_string(length) + "]";
  PrintEditorPhase(what, phase, note.c_str());
  return phase.settled;
}

// A search as a find does it (SCI_SEARCHINTARGET over the whole text, then
// the match selected), with the caret at the start and the match at the far
// end of the line: the last bytes of the line, searched backwards.
inline bool MeasureSearchInLine(HWND window, HWND editor, const std::string& line, double limitMs) {
  constexpr UINT kSciGotoPos = 2025;
  constexpr UINT kSciSetSel = 2160;
  constexpr UINT kSciSetSearchFlags = 2198;
  constexpr UINT kSciSearchInTarget = 2197;
  constexpr UINT kSciSetTargetRange = 2686;
  const std::string needle = line.substr(line.size() - std::min<size_t>(line.size(), 16));
  harness::RemoteBuffer remote(editor, needle.size() + 1);
  if (!remote.ok() || !remote.Write(needle.c_str(), needle.size() + 1)) return false;
  DWORD_PTR found = 0;
  SendMessageTimeoutW(editor, kSciGotoPos, 0, 0, SMTO_NORMAL, 600000, &found);
  SettleWindow(window, harness::NowMs(), limitMs);
  const EditorPhase phase = MeasureEditorStep(window, limitMs, [&] {
    DWORD_PTR unused = 0;
    SendMessageTimeoutW(editor, kSciSetTargetRange, line.size(), 0, SMTO_NORMAL, 600000, &unused);
    SendMessageTimeoutW(editor, kSciSetSearchFlags, 0, 0, SMTO_NORMAL, 600000, &unused);
    SendMessageTimeoutW(editor, kSciSearchInTarget, needle.size(), remote.lparam(), SMTO_NORMAL, 600000, &found);
    PostMessageW(editor, kSciSetSel, found, found + needle.size());
  });
  const std::string note = static_cast<LONG_PTR>(found) == static_cast<LONG_PTR>(line.size() - needle.size())
                               ? ""
                               : "  [found at " + std::to_string(static_cast<LONG_PTR>(found)) + "]";
  PrintEditorPhase("search landing at the line's end, selected", phase, note.c_str());
  return phase.settled;
}

// The caret put somewhere by `caretMessage`, then a character typed there
// and taken back (Ctrl+Z). False when a step reached the limit.
inline bool MeasureTypedAndUndone(HWND window, HWND editor, const std::string& line, UINT caretMessage,
                                  WPARAM caretAt, const char* where, double limitMs) {
  constexpr UINT kSciUndo = 2176;
  PostMessageW(editor, caretMessage, caretAt, 0);
  SettleWindow(window, harness::NowMs(), limitMs);
  const std::string typed = std::string("a character typed ") + where;
  const std::string undone = std::string("Ctrl+Z (SCI_UNDO) ") + where;
  return ReportEditorStep(typed.c_str(), MeasureEditorStep(window, limitMs, [&] {
    PostMessageW(editor, WM_CHAR, 'x', 0);
  }), editor, line.size() + 1) && ReportEditorStep(undone.c_str(), MeasureEditorStep(window, limitMs, [&] {
    PostMessageW(editor, kSciUndo, 0, 0);
  }), editor, line.size());
}

// Puts GBK text on the clipboard as the editors take it, in UTF-16.
inline bool SetClipboardGbk(const std::string& text) {
  const int units = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units + 1) * sizeof(wchar_t));
  if (!memory) return false;
  auto* wide = static_cast<wchar_t*>(GlobalLock(memory));
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide, units);
  wide[units] = L'\0';
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!set) GlobalFree(memory);
  return set;
}

// A line of megabytes in the editor: put in, the caret to its end (the
// command Ctrl+End runs) and scrolled sideways back to the start, a search
// landing at its end, a character typed at its end and in its middle, each
// taken back (Ctrl+Z), and 1 KB pasted in its middle. False
// when a step reached the limit.
inline bool MeasureLongLineSteps(HWND window, HWND editor, const std::string& line, double limitMs) {
  constexpr UINT kSciDocumentEnd = 2318;
  bool alive = ReportEditorStep("one line put in", MeasureEditorStep(window, limitMs, [&] {
    harness::SetEditorText(editor, line);
  }), editor, line.size());
  alive = alive && ReportEditorStep("Ctrl+End (SCI_DOCUMENTEND)", MeasureEditorStep(window, limitMs, [&] {
    PostMessageW(editor, kSciDocumentEnd, 0, 0);
  }), editor, line.size());
  alive = alive && ReportEditorStep("scrolled sideways, back to the start", MeasureEditorStep(window, limitMs, [&] {
    for (int page = 0; page < 5; ++page) {
      PostMessageW(editor, WM_HSCROLL, SB_PAGELEFT, 0);
      harness::PumpFor(100);
    }
    PostMessageW(editor, WM_HSCROLL, SB_LEFT, 0);
  }), editor, line.size());
  alive = alive && MeasureSearchInLine(window, editor, line, limitMs);
  // A character typed at the line's end, then taken back (Ctrl+Z); the
  // same in its middle, before a quote (a character's start in GBK text
  // too), then 1 KB of the line pasted there.
  constexpr UINT kSciGotoPos = 2025;
  constexpr UINT kSciPaste = 2179;
  const size_t middle = std::min(line.find('"', line.size() / 2), line.size());
  alive = alive && MeasureTypedAndUndone(window, editor, line, kSciDocumentEnd, 0, "at the end", limitMs);
  alive = alive && MeasureTypedAndUndone(window, editor, line, kSciGotoPos, middle, "in the middle", limitMs);
  const std::string pasted = line.substr(middle, std::min(line.find('"', middle + 1024), line.size()) - middle);
  if (!SetClipboardGbk(pasted)) {
    std::printf("  the clipboard could not be set\n");
    return false;
  }
  alive = alive && ReportEditorStep("a paste of 1 KB in the middle (SCI_PASTE)", MeasureEditorStep(window, limitMs, [&] {
    PostMessageW(editor, kSciPaste, 0, 0);
  }), editor, line.size() + pasted.size());
  return alive;
}

}  // namespace corvala::bench
