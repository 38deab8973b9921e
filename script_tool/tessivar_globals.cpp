/*
 * Creates the shared host and empties the function list at start; at exit destroys the host and
 * releases the list's memory, freeing the box state each time.
 */
#include "script_tool/tessivar_globals.h"

#include "framework/info_box.h"

namespace corvala {

void InitScriptToolGlobals(TessivarGlobals& globals) {
  globals.host = std::make_unique<ScriptHost>();
  globals.procedures.clear();
  FreeInfoBox(ProcessInfoBox());
}

void FreeScriptToolGlobals(TessivarGlobals& globals) {
  globals.host.reset();
  globals.procedures.clear();
  globals.procedures.shrink_to_fit();
  FreeInfoBox(ProcessInfoBox());
}

}  // namespace corvala
