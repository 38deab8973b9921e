#pragma once
// The control's "Error" object as the script tool reads it after a call.
#include "script_tool/script_host.h"

namespace corvala {

// Empties the control's "Error" object before a call whose error is read
// afterwards. Wine's script control keeps the last error through later
// successful calls and through "Reset", so a clean load after a failed one
// would still read the old error.
void ClearControlError(const ScriptHost& host);

struct ControlError {
  Text description;  // the engine's message; empty when it gave none
  long line = 0;     // 1-based line in the code the call ran, 0 for none
  long column = 0;
};

// The control's "Error" as it stands.
ControlError ReadControlError(const ScriptHost& host);

}  // namespace corvala
