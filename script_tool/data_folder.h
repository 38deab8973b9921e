#pragma once
// The script tool's data folder "data" beside the program, which receives
// the result page.
#include "framework/codepage.h"

namespace corvala {

// Creates every missing folder of `path` (a "\" is appended when it has
// none) through dbghelp's MakeSureDirectoryPathExists; its result.
bool MakeFolderPath(const Text& path);
// Creates `programFolder` + "\Data" when no "data" folder is there in any
// letter case; the outcome shows only in later writes into it.
void EnsureDataFolder(const Text& programFolder);

}  // namespace corvala
