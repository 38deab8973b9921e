#include "script_tool/script_error.h"

namespace corvala {

void ClearControlError(const ScriptHost& host) {
  host.GetControlObject().Get("Error").ToObject().Call("Clear");
}

}  // namespace corvala
