#pragma once
// The program-wide state of the script tool Tessivar: the shared script host
// of the UI thread and the functions of the last clean load.
#include <memory>
#include <vector>

#include "script_tool/script_host.h"
#include "script_tool/script_loader.h"
#include "script_tool/transform_workers.h"

namespace corvala {

struct TessivarGlobals {
  // Made on the UI thread before the window, so it belongs to that thread.
  std::unique_ptr<ScriptHost> host;
  // Rebuilt by every clean load, in the control's "Procedures" order.
  std::vector<ScriptProcedure> procedures;
  // The transforms' threads, each with a host of its own.
  TransformWorkers workers;
};

void InitScriptToolGlobals(TessivarGlobals& globals);
// The exit routine: destroys the shared host (leaving the UI thread's COM
// apartment) and frees the lists and the framework's box state.
void FreeScriptToolGlobals(TessivarGlobals& globals);

}  // namespace corvala
