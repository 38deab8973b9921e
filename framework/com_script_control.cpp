/*
 * JScript functions are run through a script control's Run member. When Run rejects the argument
 * count, the call falls back to the control's CodeObject. RunOneOffJScript wraps a whole run in a
 * COM apartment of its own.
 */
#include "framework/com_script_control.h"

#include <windows.h>

#include "framework/com_apartment.h"

namespace corvala {

ComValue ScriptControlRun(const ComObject& control, const Text& name, const std::vector<ComValue>& arguments) {
  std::vector<ComValue> runArguments;
  runArguments.reserve(arguments.size() + 1);
  runArguments.emplace_back(name);
  runArguments.insert(runArguments.end(), arguments.begin(), arguments.end());
  ComValue result = control.Call("Run", runArguments);
  // Only DISP_E_BADPARAMCOUNT triggers the fallback. Success, or any other failure, returns Run's
  // value as it is.
  if (LastComFailure().number != static_cast<long>(DISP_E_BADPARAMCOUNT)) return result;
  ComObject code = control.Get("CodeObject").ToObject();
  // Without a CodeObject, the value of the refused Run is returned.
  if (!code) return result;
  return code.Call(name, arguments);
}

std::optional<Text> RunOneOffJScript(const Text& statement, const Text& name,
                                     const std::vector<ComValue>& arguments) {
  std::optional<Text> result;
  ComInitialize();
  {
    ComObject control = ComObject::Create("ScriptControl");
    if (control && control.Put("Language", "JScript")) {
      control.Call("ExecuteStatement", {statement});
      // The record is tested after each step, because Call returns an empty value both on failure
      // and for a statement that yields nothing.
      if (LastComFailure().description.empty()) {
        Text value = ScriptControlRun(control, name, arguments).ToText();
        // ToText makes no COM call, so the record still describes the Run.
        if (LastComFailure().description.empty()) result = std::move(value);
      }
    }
  }
  ComUninitialize();
  return result;
}

}  // namespace corvala
