#include "framework/com_script_control.h"

#include <windows.h>

namespace corvala {

ComValue ScriptControlRun(const ComObject& control, const Text& name, const std::vector<ComValue>& arguments) {
  std::vector<ComValue> runArguments;
  runArguments.reserve(arguments.size() + 1);
  runArguments.emplace_back(name);
  runArguments.insert(runArguments.end(), arguments.begin(), arguments.end());
  ComValue result = control.Call("Run", runArguments);
  if (LastComFailure().number != static_cast<long>(DISP_E_BADPARAMCOUNT)) return result;
  ComObject code = control.Get("CodeObject").ToObject();
  if (!code) return result;
  return code.Call(name, arguments);
}

}  // namespace corvala
