/*
 * Wraps a single control reference. Constructors enter the thread's COM apartment and the
 * destructor releases the control and then leaves it. Each property accessor writes when given a
 * value and reads back. Reset swaps in a fresh control when the old one keeps its procedures, so
 * later calls reach the replacement.
 */
#include "script_tool/script_host.h"

#include <utility>
#include <vector>

#include "framework/com_apartment.h"
#include "framework/com_script_control.h"

namespace corvala {

ScriptHost::ScriptHost() : ScriptHost("ScriptControl") {}

ScriptHost::ScriptHost(const Text& progId) {
  ComInitialize();
  control_ = ComObject::Create(progId);
  control_.Put("Language", "JScript");
}

// Enters the apartment again so that this copy's destructor leaves a level it entered itself.
ScriptHost::ScriptHost(const ScriptHost& other) : control_(other.control_) { ComInitialize(); }

// No ComInitialize here: this object already entered the apartment when it was constructed.
ScriptHost& ScriptHost::operator=(const ScriptHost& other) {
  control_ = other.control_;
  return *this;
}

ScriptHost::~ScriptHost() {
  // Released before the apartment is left, so the reference is dropped while COM is still
  // initialized on this thread.
  control_.Release();
  ComUninitialize();
}

bool ScriptHost::ExecuteStatement(const Text& code) {
  control_.Call("ExecuteStatement", {code});
  // Judged only by whether the thread's failure record holds a description.
  return LastComFailure().description.empty();
}

Text ScriptHost::Eval(const Text& expression) { return control_.Call("Eval", {expression}).ToText(); }

void ScriptHost::Reset() {
  control_.Call("Reset");
  // A host whose control could not be created stops here.
  if (!control_) return;
  // Wine's script control answers "Reset" with success but keeps every
  // function and global. When functions survive, a fresh control with the
  // same settings takes the old one's place, so every load starts empty.
  const ComObject procedures = control_.Get("Procedures").ToObject();
  // No procedures left means the reset took, and the existing control is kept.
  if (procedures.Get("Count").ToInt() == 0) return;
  const ComValue language = control_.Get("Language");
  const ComValue timeout = control_.Get("Timeout");
  const ComValue allowUi = control_.Get("AllowUI");
  ComObject fresh = ComObject::Create("ScriptControl");
  // If a new control cannot be created, the old control stays in place with its code.
  if (!fresh) return;
  fresh.Put("Language", language);
  fresh.Put("Timeout", timeout);
  fresh.Put("AllowUI", allowUi);
  control_ = std::move(fresh);
  // Marks the thread's last COM call as succeeded, so the failures checked through GetLastComError
  // do not come from the property copying above.
  RecordComSuccess();
}

Text ScriptHost::GetLastComError() const { return LastComFailure().description; }

ComObject ScriptHost::GetControlObject() const { return control_; }

Text ScriptHost::Run(const Text& name, const std::optional<Text>& a1, const std::optional<Text>& a2,
                     const std::optional<Text>& a3, const std::optional<Text>& a4, const std::optional<Text>& a5,
                     const std::optional<Text>& a6) {
  std::vector<ComValue> arguments;
  for (const std::optional<Text>* argument : {&a1, &a2, &a3, &a4, &a5, &a6}) {
    // Stops at the first argument that is not given, so a1 and a3 without a2 pass only a1.
    if (!argument->has_value()) break;
    arguments.emplace_back(**argument);
  }
  return ScriptControlRun(control_, name, arguments).ToText();
}

Text ScriptHost::Language(int choice) {
  if (choice == 0) control_.Put("Language", "JScript");
  if (choice == 1) control_.Put("Language", "vbs");
  return control_.Get("Language").ToText();
}

long ScriptHost::Timeout(std::optional<long> milliseconds) {
  // When no value is given, -1 is written rather than leaving the property untouched.
  control_.Put("Timeout", static_cast<int>(milliseconds.value_or(-1)));
  return control_.Get("Timeout").ToInt();
}

long ScriptHost::State(std::optional<long> value) {
  if (value) control_.Put("State", static_cast<int>(*value));
  return control_.Get("State").ToInt();
}

bool ScriptHost::AllowUI(std::optional<bool> flag) {
  if (flag) control_.Put("AllowUI", *flag);
  return control_.Get("AllowUI").ToBool();
}

long ScriptHost::SitehWnd(std::optional<long> windowHandle) {
  if (windowHandle) control_.Put("SitehWnd", static_cast<int>(*windowHandle));
  return control_.Get("SitehWnd").ToInt();
}

void ScriptHost::AddCode(const Text& code) { control_.Call("AddCode", {code}); }

}  // namespace corvala
