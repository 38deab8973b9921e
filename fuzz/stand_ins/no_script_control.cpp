// The native fuzzing build has no COM and no script control. The pure files
// that hand one step to the script control (the "%u" escapes) or to a COM
// object link against this: values hold nothing, no object is created and
// the script step fails, which those files already answer with an empty or
// unchanged result.
#include <cstring>

#include "framework/com_apartment.h"
#include "framework/com_script_control.h"
#include "fuzz/stand_ins/no_script_control.h"

namespace corvala {

namespace {
// One fuzz input at a time runs in the process.
Text lastStatement;
}  // namespace

const Text& fuzz::LastScriptStatement() { return lastStatement; }

ComValue::ComValue() { std::memset(storage_, 0, sizeof storage_); }
ComValue::ComValue(const Text&) : ComValue() {}
ComValue::ComValue(const ComValue&) : ComValue() {}
ComValue::ComValue(const char*) : ComValue() {}
ComValue::ComValue(int) : ComValue() {}
ComValue::~ComValue() = default;
ComValue ComValue::FromBytes(const Bytes&) { return ComValue(); }
Text ComValue::ToText() const { return {}; }

void ComInitialize() {}
void ComUninitialize() {}

ComObject ComObject::Create(const Text&) { return ComObject(); }
ComObject::~ComObject() = default;
bool ComObject::Put(const Text&, const ComValue&) const { return false; }
ComValue ComObject::Call(const Text&, const std::vector<ComValue>&) const { return ComValue(); }

std::optional<Text> RunOneOffJScript(const Text& statement, const Text&, const std::vector<ComValue>&) {
  lastStatement = statement;
  return std::nullopt;
}

}  // namespace corvala
