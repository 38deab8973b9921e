#pragma once
// Starting the engine once per run, the launcher's Tab-key hook, and binding
// global script functions of the page to launcher routines.
#include <functional>

#include "launcher/web_view/engine_settings.h"
#include "launcher/web_view/wke_api.h"

namespace corvala::web_view {

// Loads wke.dll, starts the engine (with the settings block only when
// useSettings is set) and installs the Tab-key hook on the calling thread.
// False when the engine library or one of its exports is missing; the hook
// is installed all the same.
bool StartWebEngine(const EngineSettings& settings, bool useSettings = false);

// Installs the Tab-key hook on the calling thread unless it is installed;
// true when it is in place. A failure leaves nothing behind, so the next
// call tries again.
bool TabKeyHook();

// A launcher routine a page's script can call: it gets the call's script
// state and returns the script value of the call.
using JsHandler = std::function<jsValue(jsExecState)>;

// A routine the engine can call as a native script function, forwarding to
// the handler; 0 for an empty handler or when no more can be made. Made once
// per binding and kept for the rest of the run.
jsNativeFunction MakeJsNativeThunk(JsHandler handler);

// Makes `name` (bytes handed over unconverted) a global script function of
// every view that calls the handler; argCount is the function's length.
// False when no bridge could be made.
bool BindJsFunction(const Text& name, JsHandler handler, unsigned argCount);

}  // namespace corvala::web_view
