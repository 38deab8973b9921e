#pragma once
// Reading a control's whole text however long it is (a log of thousands of
// lines, a long value), where WindowTitle reads a caption's first few
// thousand characters, as titles and most control texts are short.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala::harness {

// The whole text of the window, as GBK; empty when it does not answer
// within `timeoutMs`.
Text ReadLongText(HWND window, unsigned timeoutMs = 20000);

// The whole text of the control with `id` under `parent`; empty when there
// is none or it does not answer within 5 s.
Text GetLongControlText(HWND parent, int id);

}  // namespace corvala::harness
