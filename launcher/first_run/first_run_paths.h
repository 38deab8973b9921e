#pragma once
// The places the first run writes to, beside the launcher. Pure logic: no
// windows.h.
#include "framework/codepage.h"

namespace corvala::first_run {

struct FirstRunPaths {
  Text engine;           // \wke.dll
  Text engineTemporary;  // the engine while it is being written
  Text pluginFolder;     // \插件
  Text dataFolder;       // \插件\Data
  Text cssFolder;        // \插件\Data\css
  Text archive;          // \插件\Data\Data.zip, only while it is unpacked
  Text page;             // \插件\Data\index.html
};

// `runDirectory` is the launcher's folder, with or without a trailing
// backslash.
FirstRunPaths FirstRunPathsFor(const Text& runDirectory);

}  // namespace corvala::first_run
