// The native fuzzing build has no COM and no script control. The pure files
// that hand one step to the script control (the "%u" escaping) link against
// this: the value holds nothing and the script step fails, which those
// files already answer with an empty result.
#include <cstring>

#include "framework/com_script_control.h"

namespace corvala {

ComValue::ComValue() { std::memset(storage_, 0, sizeof storage_); }
ComValue::ComValue(const Text&) : ComValue() {}
ComValue::ComValue(const ComValue&) : ComValue() {}
ComValue::~ComValue() = default;

std::optional<Text> RunOneOffJScript(const Text&, const Text&, const std::vector<ComValue>&) { return std::nullopt; }

}  // namespace corvala
