#pragma once
// Loading the editor's code into the shared host: the step-by-step log, the
// automatic fixes for an undefined navigator, window or ASN1, the error
// report and the list of the code's functions. Logic only: the window shows
// the log, the list and the error line.
#include <functional>
#include <vector>

#include "framework/codepage.h"
#include "script_tool/script_host.h"

namespace corvala {

struct ScriptProcedure {
  Text name;
  long argumentCount = 0;
};

// The automatic fixes already applied in one load request (a press of
// 加载代码 and the reloads that follow from it).
struct AppliedFixes {
  bool navigator = false;
  bool window = false;
  bool asn1 = false;
};

struct LoadOutcome {
  std::vector<Text> log;  // in order, each without its leading CR LF
  Text code;              // the editor text after the automatic fixes
  int reloads = 0;        // loads started by a fix
  bool loaded = false;
  std::vector<ScriptProcedure> procedures;  // of a clean load, in "Procedures" order
  // Of a failed load: the control's error as read, its line as a number
  // (1-based, 0 when none) and that line's text, line end included.
  Text errorNumber, errorDescription, errorLine, errorColumn;
  long errorLineNumber = 0;
  Text errorLineText;
};

// A clean load's log ends with these two lines, which the window logs after
// it has made the first function the current entry.
inline constexpr int kLoadSuccessTailLines = 2;

// Resets the host and loads the code, reloading once per automatic fix that
// applies and was not yet applied in `fixes`. `pumpMessages` runs where the
// window lets its pending messages through during a load, and after every
// thousand functions read from a large script.
LoadOutcome LoadScriptText(ScriptHost& host, const Text& code, AppliedFixes& fixes,
                           const std::function<void()>& pumpMessages = {});

// "name(参,参)": one placeholder per argument.
Text FunctionTemplate(const ScriptProcedure& procedure);
// The call box text of a list entry: every placeholder becomes "".
Text CallTextOfTemplate(const Text& entry);

// True when the engine's error is "'name' undefined": the Chinese system's
// description, or the engine's error number for an undefined name with the
// name in the description (how Wine and other languages word it).
bool IsUndefinedNameError(const Text& description, const Text& number, const Text& name);

// 处理为假: the Hex, Base64 and ASN1 assignments to window made global aliases.
Text FakeWindowFixText(const Text& code);

}  // namespace corvala
