#pragma once
// The folder of the running program's executable: the launcher keeps its
// first-run files and plug-in folder there, the tools their own files.
#include "framework/codepage.h"

namespace corvala {

// Without a trailing backslash; empty when the module path cannot be read.
Text RunDirectory();

}  // namespace corvala
