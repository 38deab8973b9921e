#pragma once
// The whole text of a control, however long: WindowTitle reads at most a
// few thousand characters, as titles and most control texts are short.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala::harness {

Text GetLongControlText(HWND parent, int id);

}  // namespace corvala::harness
