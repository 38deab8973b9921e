#pragma once
// Running a call expression in the shared host's engine, as 运行代码 does:
// one evaluation, whose value gives both the kind and the shown text.
#include <vector>

#include "framework/codepage.h"
#include "script_tool/script_host.h"

namespace corvala {

enum class ValueKind { kEmpty, kNumber, kText, kBoolean, kObject, kOther };

// The kind of a variant type (VT_*); the by-reference bit is ignored and
// every array is kOther.
ValueKind KindOfVariantType(unsigned short type);

struct CallOutcome {
  std::vector<Text> log;  // in order, each without its leading CR LF
  bool failed = false;
  long errorLineNumber = 0;  // of a failure: the line to select (1-based)
  ValueKind kind = ValueKind::kOther;
  Text shown;  // the value as text
  // A boolean result: the window asks "是否进行处理假模式计算？" next.
  bool offerFakeMode = false;
};

CallOutcome RunCallExpression(ScriptHost& host, const Text& expression);

}  // namespace corvala
