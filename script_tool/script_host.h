#pragma once
// The script tool's host over one Windows Script Control ("ScriptControl")
// set to JScript. A host belongs to the thread that constructed it: the
// constructor enters that thread's COM apartment and the destructor leaves
// it, so the shared host lives on the UI thread and every worker builds its
// own.
//
// Nothing here reports failure but through results: when the control could
// not be created or a call on it fails, texts come back empty, flags false
// and numbers 0. The cause is in the thread's COM failure record
// (GetLastComError) and in the control's "Error" object (GetControlObject).
#include <optional>

#include "framework/com_object.h"

namespace corvala {

class ScriptHost {
 public:
  ScriptHost();
  // The same on the control registered under `progId`; the tests name an
  // unregistered one to get a host whose control creation failed.
  explicit ScriptHost(const Text& progId);
  // A second host on the same control (a new reference). It enters the
  // apartment too, so that each host's destruction leaves exactly the level
  // its construction entered.
  ScriptHost(const ScriptHost& other);
  ScriptHost& operator=(const ScriptHost& other);
  ~ScriptHost();

  // Runs the code as global code; true when the call did not fail.
  bool ExecuteStatement(const Text& code);
  // The expression's value as text; empty on failure.
  Text Eval(const Text& expression);
  // Discards all code, functions and globals of the engine.
  void Reset();
  // The calling thread's description of its last COM call's failure.
  Text GetLastComError() const;
  // A new reference to the control, for its own members ("Error",
  // "Procedures"); empty when the control could not be created.
  ComObject GetControlObject() const;
  // Calls the global function `name` with the longest leading run of given
  // arguments: a given argument after one that is not given is not passed.
  Text Run(const Text& name, const std::optional<Text>& a1 = std::nullopt, const std::optional<Text>& a2 = std::nullopt,
           const std::optional<Text>& a3 = std::nullopt, const std::optional<Text>& a4 = std::nullopt,
           const std::optional<Text>& a5 = std::nullopt, const std::optional<Text>& a6 = std::nullopt);
  // 0 selects "JScript", 1 "vbs", anything else writes nothing; returns the
  // language read back.
  Text Language(int choice);
  // Writes the given value, or -1 (no limit) when none is given; returns the
  // value read back.
  long Timeout(std::optional<long> milliseconds = std::nullopt);
  // Each writes the property when a value is given and returns it read back.
  long State(std::optional<long> value = std::nullopt);
  bool AllowUI(std::optional<bool> flag = std::nullopt);
  long SitehWnd(std::optional<long> windowHandle = std::nullopt);
  // Adds code to the engine; the outcome is not reported.
  void AddCode(const Text& code);

 private:
  ComObject control_;
};

}  // namespace corvala
