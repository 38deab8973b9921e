/*
 * Reaches the control's "Error" object through a new control reference on each call, so each call
 * acts on whichever control the host holds at that moment.
 */
#include "script_tool/script_error.h"

namespace corvala {

void ClearControlError(const ScriptHost& host) {
  host.GetControlObject().Get("Error").ToObject().Call("Clear");
}

ControlError ReadControlError(const ScriptHost& host) {
  const ComObject error = host.GetControlObject().Get("Error").ToObject();
  ControlError read;
  read.description = error.Get("Description").ToText();
  read.line = error.Get("Line").ToInt();
  read.column = error.Get("Column").ToInt();
  return read;
}

}  // namespace corvala
