/*
 * Evaluates one call expression in the shared host's script control and turns the outcome into log
 * lines for the window. The control's error object is cleared first, the expression is evaluated
 * once, and failure is judged from the thread's COM failure record and the error number. On
 * success, the value's variant type picks a kind through KindOfVariantType, which decides the type
 * line and whether a fake-mode prompt follows.
 */
#include "script_tool/call_runner.h"

#include <cstdlib>

#include "framework/com_failure.h"
#include "framework/gbk_text.h"
#include "script_tool/script_error.h"

namespace corvala {
namespace {

// Variant type numbers (the VARTYPE values of the automation headers), kept
// here so this logic needs no system header.
enum : unsigned short {
  kVtEmpty = 0, kVtI2 = 2, kVtI4 = 3, kVtR4 = 4, kVtR8 = 5, kVtCy = 6, kVtBstr = 8, kVtDispatch = 9,
  kVtBool = 11, kVtUnknown = 13, kVtDecimal = 14, kVtI1 = 16, kVtUi1 = 17, kVtUi2 = 18, kVtUi4 = 19,
  kVtI8 = 20, kVtUi8 = 21, kVtInt = 22, kVtUint = 23, kVtHresult = 25, kVtLpstr = 30, kVtLpwstr = 31,
  kVtArray = 0x2000, kVtByref = 0x4000,
};

}  // namespace

// Example: 0x4003 (by-reference I4) becomes 3 and gives kNumber, while 0x2003 (array of I4) gives
// kOther.
ValueKind KindOfVariantType(unsigned short type) {
  type &= static_cast<unsigned short>(~kVtByref);
  if (type & kVtArray) return ValueKind::kOther;
  switch (type) {
    case kVtEmpty: return ValueKind::kEmpty;
    case kVtI2: case kVtI4: case kVtR4: case kVtR8: case kVtCy: case kVtDecimal: case kVtI1: case kVtUi1:
    case kVtUi2: case kVtUi4: case kVtI8: case kVtUi8: case kVtInt: case kVtUint: case kVtHresult:
      return ValueKind::kNumber;
    case kVtBstr: case kVtLpstr: case kVtLpwstr: return ValueKind::kText;
    case kVtBool: return ValueKind::kBoolean;
    case kVtDispatch: case kVtUnknown: return ValueKind::kObject;
    default: return ValueKind::kOther;
  }
}

CallOutcome RunCallExpression(ScriptHost& host, const Text& expression) {
  CallOutcome outcome;
  // Cleared first so that an error left over from an earlier call is not read as this call's
  // error.
  ClearControlError(host);
  ComObject control = host.GetControlObject();
  ComValue value = control.Call("Eval", {ComValue(expression)});
  // Read at once, because the Get calls that follow replace the thread's last failure record.
  bool callFailed = LastComFailure().number != 0 || !LastComFailure().description.empty();
  ComObject error = control.Get("Error").ToObject();
  Text number = error.Get("Number").ToText();
  Text shown = value.ToText();
  // Also counted as failure: an empty result with a nonzero error number, even when the call
  // itself reported no COM failure.
  if (callFailed || (shown.empty() && !number.empty() && number != "0")) {
    outcome.failed = true;
    // An expression with several arguments sets its error report apart.
    if (TextAfter(expression, "(").find(',') != Text::npos) outcome.log.push_back(Text());
    Text line = error.Get("Line").ToText();
    Text column = error.Get("Column").ToText();
    // A line text that is not a number gives 0.
    outcome.errorLineNumber = std::strtol(line.c_str(), nullptr, 10);
    outcome.log.push_back("-->发生错误：错误号=" + number);
    outcome.log.push_back("-->错误位置：" + line + "行" + column + "字符处");
    outcome.log.push_back("-->错误描述：：" + error.Get("Description").ToText());
    return outcome;
  }
  outcome.kind = KindOfVariantType(value.Type());
  outcome.shown = shown;
  switch (outcome.kind) {
    case ValueKind::kObject: outcome.log.push_back("-->返回类型：对象型"); break;
    case ValueKind::kEmpty: outcome.log.push_back("-->返回类型：对象型【温馨提示--->>建议用浏览器调试查看结果】"); break;
    case ValueKind::kNumber: outcome.log.push_back("-->返回类型：数值型"); break;
    case ValueKind::kText: outcome.log.push_back("-->返回类型：文本型"); break;
    case ValueKind::kOther: break;
    // The boolean case returns early with its own result line ("0" shows 假, anything else 真), so
    // the generic result line below is skipped.
    case ValueKind::kBoolean:
      outcome.log.push_back(
          "-->返回类型：逻辑型（布尔值）【温馨提示--->>如果结果不对，请检查window是否参与运算】请查找 'window.' "
          "进行相关函数赋值");
      outcome.log.push_back(Text("-->计算结果：") + (shown == "0" ? "假" : "真") +
                            "【温馨提示--->>程序已经自动处理，如果处理失败，请自行查找 'window.' "
                            "进行相关函数赋值，并联系作者修复BUG！】");
      outcome.offerFakeMode = true;
      return outcome;
  }
  // Reached for every kind except boolean. kOther adds no type line but still logs the result.
  outcome.log.push_back("-->计算结果：" + shown);
  return outcome;
}

}  // namespace corvala
