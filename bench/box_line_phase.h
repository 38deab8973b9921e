#pragma once
// A text box of a tool given one long line, as another program or a paste
// gives it: the text put in from outside (WM_SETTEXT) while the box's tab
// is behind another, then the box's tab made current (a box on no tab: put
// in where it shows, `tabs` null); each step timed until
// the window answers at once again, with the longest WM_NULL answer. A
// step that reaches the limit leaves the program busy: the caller ends it.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "bench/editor_phase.h"
#include "framework/codepage.h"

namespace corvala::bench {

struct BoxLinePhases {
  EditorPhase put;    // WM_SETTEXT with the box's tab behind another
  EditorPhase shown;  // the box's tab made current
  bool whole = false;  // the box then held the whole text
};

inline BoxLinePhases MeasureBoxLine(HWND window, HWND box, HWND tabs, int boxPage, int otherPage,
                                    const Text& line, double limitMs) {
  BoxLinePhases phases;
  if (tabs) {
    PostMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(otherPage), 0);
    SettleWindow(window, harness::NowMs(), limitMs);
  }
  const std::wstring wide = ToWide(line);
  phases.put = MeasureEditorStep(window, limitMs, [&] {
    DWORD_PTR unused = 0;
    SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_NORMAL,
                        static_cast<UINT>(limitMs), &unused);
  });
  if (!phases.put.settled) return phases;
  phases.shown = MeasureEditorStep(window, limitMs, [&] {
    if (tabs) PostMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(boxPage), 0);
  });
  if (!phases.shown.settled) return phases;
  DWORD_PTR length = 0;
  SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, static_cast<UINT>(limitMs), &length);
  phases.whole = length == wide.size();
  return phases;
}

// Prints both steps under `what`; false when one reached the limit.
inline bool PrintBoxLine(const std::string& what, const BoxLinePhases& phases, bool onTab = true) {
  PrintEditorPhase((what + (onTab ? ": put in (its tab behind)" : ": put in")).c_str(), phases.put);
  if (!phases.put.settled) return false;
  PrintEditorPhase((what + (onTab ? ": its tab made current" : ": shown, then idle")).c_str(), phases.shown,
                   phases.whole || !phases.shown.settled ? "" : "  [the box does not hold the whole text]");
  return phases.shown.settled;
}

}  // namespace corvala::bench
