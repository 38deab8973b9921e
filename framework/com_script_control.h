#pragma once
// Calling a global function of the script loaded into a "ScriptControl"
// object, as its "Run" member does. Shared by every caller of "Run" (the
// script host, the "\u" decoder, the escape form of the encoding tool).
#include <optional>
#include <vector>

#include "framework/com_object.h"

namespace corvala {

// control."Run"(name, arguments...). Wine's script control takes exactly one
// argument after the name: its dispatch of the vararg list answers
// DISP_E_BADPARAMCOUNT for none or several. Then the function is called
// through the control's "CodeObject" (the script's global object), which
// gives the same value and the same failure for a throw.
ComValue ScriptControlRun(const ComObject& control, const Text& name, const std::vector<ComValue>& arguments);

// A one-off JScript run on the calling thread in an apartment of its own:
// a fresh control runs `statement` (which defines `name`), then calls `name`
// with the arguments. Nothing when any step fails; the control is released
// before the apartment is left.
std::optional<Text> RunOneOffJScript(const Text& statement, const Text& name,
                                     const std::vector<ComValue>& arguments);

}  // namespace corvala
