#pragma once
// Reading a control's whole text however long it is (a log of thousands of
// lines), where WindowTitle reads a caption's first few thousand characters.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala::harness {

// The whole text of the window, as GBK; empty when it does not answer
// within `timeoutMs`.
Text ReadLongText(HWND window, unsigned timeoutMs = 20000);

}  // namespace corvala::harness
