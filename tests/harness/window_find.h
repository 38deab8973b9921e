#pragma once
// Finding windows of other processes: top-level windows by process and
// title, controls by id or text, modal boxes and their buttons.
#include <windows.h>

#include <string>
#include <vector>

#include "framework/codepage.h"

namespace corvala::harness {

// Visible top-level windows of a process, in z-order.
std::vector<HWND> TopWindowsOfProcess(DWORD pid, bool visibleOnly = true);
// The first visible top-level window of a process; with a title, the first
// whose title equals it (GBK).
HWND FindTopWindowOfProcess(DWORD pid);
HWND FindTopWindowOfProcess(DWORD pid, const Text& title);
// Waits (pumping) for a visible top-level window with this title, of any
// process when pid is 0; 0 after the time-out.
HWND WaitForWindowByTitle(const Text& title, unsigned timeoutMs = 10000, DWORD pid = 0);

// A window's title and class, as GBK.
Text WindowTitle(HWND window);
Text WindowClass(HWND window);
DWORD ProcessOfWindow(HWND window);

// A descendant (any depth) with this control id; 0 when none.
HWND FindControl(HWND parent, int id);
// A descendant whose text equals `text`; 0 when none.
HWND FindControlByText(HWND parent, const Text& text);
// All descendants, depth first.
std::vector<HWND> Descendants(HWND parent);

// A modal box: a top-level window of `pid` that appeared (optionally with a
// given title), waiting up to `timeoutMs`. `except` lists windows that were
// there before and are not the box.
HWND WaitForModalBox(DWORD pid, const std::vector<HWND>& except, unsigned timeoutMs = 10000);
// Presses the box's button whose text is `buttonText` (posted, so a box that
// closes its process does not hold the test). False when no such button.
bool PressButton(HWND box, const Text& buttonText);

}  // namespace corvala::harness
