#pragma once
// The four whole-text transforms of the script tool's editor, each run in
// the host it is given (a worker's own): beautify and minify with the
// carried formatter, pack with the carried packer, and unpack by evaluating
// a packed text.
#include <optional>

#include "framework/codepage.h"
#include "script_tool/script_host.h"

namespace corvala {

struct TransformResult {
  bool ok = false;
  Text text;    // the new editor text; meaningful only when ok
  Text reason;  // why it failed; empty when ok
};

// The formatter's ysjs (minify) or js_beautify with the options text "4"
// (every option at its default: four blanks, "{" kept on its line).
TransformResult RunFormatterScript(ScriptHost& host, const Text& code, bool minify);

// Loads `source` into the host and returns Run(functionName, a1..a4), the
// arguments not given passed as empty texts; "-1" when the source does not
// load, empty when the call fails.
Text PackScript(ScriptHost& host, const Text& source, const Text& functionName, const Text& a1,
                const std::optional<Text>& a2 = std::nullopt, const std::optional<Text>& a3 = std::nullopt,
                const std::optional<Text>& a4 = std::nullopt);

// The carried packer's encode of the code: one line beginning
// "eval(function(p,a,c,k,e,d)".
TransformResult PackCode(ScriptHost& host, const Text& code);

// Removes the one leading "eval" (after leading blanks) and evaluates the
// rest; the value is the unpacked code.
TransformResult UnpackCode(ScriptHost& host, const Text& packed);

}  // namespace corvala
