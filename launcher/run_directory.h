#pragma once
// The folder of the launcher's executable, where its first-run files and the
// plug-in folder live.
#include "framework/codepage.h"

namespace corvala {

// Without a trailing backslash; empty when the module path cannot be read.
Text RunDirectory();

}  // namespace corvala
