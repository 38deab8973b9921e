/*
 * Loads editor text into the shared script host and turns the result into log lines, an error
 * record or a list of functions. Each pass of LoadScriptText resets the host, executes the code
 * and reads the control's Error members. If the error is an undefined navigator, window or ASN1
 * not yet fixed in the caller's AppliedFixes, the code is rewritten and the pass repeats, so a
 * request reloads at most three times. A pass with a description ends with the error line's text;
 * one without reads the Procedures collection.
 */
#include "script_tool/script_loader.h"

#include <cstdlib>

#include "script_tool/replace_pairs.h"
#include "script_tool/script_error.h"

namespace corvala {
namespace {

// Separator written around the error report and before the success line.
const char kDashLine[] = "-->---------------------------------------------<--";

// The script engine's error number for an undefined name (JScript 5009), as
// the control reports it either bare or as the facility-control HRESULT.
bool IsUndefinedNameNumber(const Text& number) {
  long value = std::strtol(number.c_str(), nullptr, 10);
  // The subtraction turns the unsigned HRESULT into its negative signed value, so a signed decimal
  // report matches; strtol gives 0 for non-numeric text, which matches neither.
  return value == 5009 || value == static_cast<long>(0x800A1391u - 0x100000000ll);
}

bool IsNamePart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool HoldsWord(const Text& text, const Text& word) {
  // Searching again from at + 1 lets a later standalone match count: in "'window' undefined" the
  // quotes around position 1 make it whole, while "windows" fails on the trailing s.
  for (size_t at = text.find(word); at != Text::npos; at = text.find(word, at + 1)) {
    bool before = at > 0 && IsNamePart(text[at - 1]);
    bool after = at + word.size() < text.size() && IsNamePart(text[at + word.size()]);
    if (!before && !after) return true;
  }
  return false;
}

bool Contains(const Text& text, const Text& part) { return text.find(part) != Text::npos; }

// Rewrites "window.<name> =" as "<name>=window.<name> =" unless the code
// already holds such an alias.
Text AliasWindowMember(const Text& code, const Text& name) {
  // Either spacing of an existing alias leaves the code unchanged, so applying the fix again adds
  // no second alias.
  if (Contains(code, "=window." + name + " =") || Contains(code, "= window." + name + " =")) return code;
  // For example "window.Hex = 1" becomes "Hex=window.Hex = 1", so the bare name is assigned too.
  return ReplacePairs(code, {{"window." + name + " =", name + "=window." + name + " ="}});
}

// The text of line index `index`, line end included; empty when there is none.
Text LineOfText(const Text& text, long index) {
  if (index < 0) return Text();
  size_t begin = 0;
  // Skips index line ends; index 2 starts after the second newline, and too few lines gives empty
  // text.
  for (long line = 0; line < index; ++line) {
    size_t end = text.find('\n', begin);
    if (end == Text::npos) return Text();
    begin = end + 1;
  }
  // A final line end with nothing after it counts as no line.
  if (begin >= text.size()) return Text();
  size_t end = text.find('\n', begin);
  // The last line, lacking a newline, runs to the text's end.
  return text.substr(begin, end == Text::npos ? Text::npos : end + 1 - begin);
}

void Pump(const std::function<void()>& pumpMessages) {
  // An empty callback is skipped, so callers may pass none.
  if (pumpMessages) pumpMessages();
}

// Reading this many functions takes the engine a few milliseconds: the
// window lets its messages through after each such run of a long walk, so
// that it keeps answering while tens of thousands of functions are read.
constexpr long kFunctionsPerPump = 1000;

enum class FixStep { kNone, kReload };

}  // namespace

Text FunctionTemplate(const ScriptProcedure& procedure) {
  Text text = procedure.name + "(";
  // "OX" with 3 arguments gives "OX(参,参,参)"; zero or negative counts give "OX()".
  for (long i = 0; i < procedure.argumentCount; ++i) text += i ? ",参" : "参";
  return text + ")";
}

Text CallTextOfTemplate(const Text& entry) { return ReplacePairs(entry, {{"参", "\"\""}}); }

bool IsUndefinedNameError(const Text& description, const Text& number, const Text& name) {
  // An exact match of the Chinese description needs no error number.
  if (description == "'" + name + "' 未定义") return true;
  return IsUndefinedNameNumber(number) && HoldsWord(description, name);
}

Text FakeWindowFixText(const Text& code) {
  Text text = code;
  for (const char* name : {"Hex", "Base64", "ASN1"}) text = AliasWindowMember(text, name);
  return text;
}

LoadOutcome LoadScriptText(ScriptHost& host, const Text& code, AppliedFixes& fixes,
                           const std::function<void()>& pumpMessages) {
  LoadOutcome outcome;
  outcome.code = code;
  std::vector<Text>& log = outcome.log;
  for (;;) {
    // Each pass starts from a reset host and a cleared error, so the members read below describe
    // only this execution.
    host.Reset();
    ClearControlError(host);
    // The host entered the thread's COM apartment when it was made; the
    // first two lines only tell the user where the load stands.
    log.push_back("-->正在初始化COM库...");
    log.push_back("-->COM库初始化完毕！");
    log.push_back("-->正在执行指定JS代码文本...");
    host.ExecuteStatement(outcome.code);
    ComObject control = host.GetControlObject();
    log.push_back("-->正在处理JS代码中...");
    auto errorMember = [&control](const char* member) {
      return control.Get("Error").ToObject().Get(member).ToText();
    };
    Text column = errorMember("Column");
    log.push_back("-->    1." + column + "...");
    Text line = errorMember("Line");
    log.push_back("-->    2." + line + "...");
    Text number = errorMember("Number");
    log.push_back("-->    3." + number + "...");
    Text description = errorMember("Description");
    log.push_back("-->    4." + description + "...");
    Pump(pumpMessages);

    FixStep step = FixStep::kNone;
    // Only one fix runs per pass, tried in this order; an error whose fix was already applied
    // falls through to the report, which ends the loop.
    if (!fixes.navigator && IsUndefinedNameError(description, number, "navigator")) {
      fixes.navigator = true;
      // The stub has no line end, so error line numbers still match the editor's lines.
      outcome.code = "navigator={};" + outcome.code;
      step = FixStep::kReload;
    } else if (!fixes.window && IsUndefinedNameError(description, number, "window")) {
      fixes.window = true;
      outcome.code = "window={};" + outcome.code;
      step = FixStep::kReload;
    } else if (!fixes.asn1 && IsUndefinedNameError(description, number, "ASN1")) {
      fixes.asn1 = true;
      outcome.code = AliasWindowMember(outcome.code, "ASN1");
      step = FixStep::kReload;
    }
    // The next pass appends its own log lines after this pass's.
    if (step == FixStep::kReload) {
      ++outcome.reloads;
      continue;
    }

    log.push_back("-->正在判断是否有错误信息...");
    log.push_back(kDashLine);
    // Any description counts as a failure, whatever the number.
    if (!description.empty()) {
      outcome.errorNumber = number;
      outcome.errorDescription = description;
      outcome.errorLine = line;
      outcome.errorColumn = column;
      outcome.errorLineNumber = std::strtol(line.c_str(), nullptr, 10);
      // Line is 1-based: "3" takes index 2. A line of 0 or unreadable text gives index -1 and
      // empty text.
      outcome.errorLineText = LineOfText(outcome.code, outcome.errorLineNumber - 1);
      log.push_back(kDashLine);
      log.push_back("-->当前代码:发生错误，正在输出错误...");
      log.push_back(kDashLine);
      log.push_back("-->         1.发生错误：" + number);
      log.push_back("-->         2.错误描述：" + description);
      log.push_back("-->         3.错误位置：" + line + "行" + column + "字符");
      log.push_back("-->         4.错误代码：" + outcome.errorLineText);
      return outcome;
    }

    log.push_back("-->判断完毕，无错误信息！");
    Pump(pumpMessages);
    ComObject procedures = control.Get("Procedures").ToObject();
    long count = procedures.Get("Count").ToInt();
    // A negative count reserves nothing, and the loop below then does not run.
    outcome.procedures.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (long i = 1; i <= count; ++i) {
      // With 2500 functions the window pumps at items 1000 and 2000.
      if (i % kFunctionsPerPump == 0) Pump(pumpMessages);
      ComObject item = procedures.Get("Item", {ComValue(static_cast<int>(i))}).ToObject();
      ScriptProcedure procedure;
      procedure.name = item.Get("name").ToText();
      // Unreadable NumArgs text gives 0 arguments.
      procedure.argumentCount = std::strtol(item.Get("NumArgs").ToText().c_str(), nullptr, 10);
      outcome.procedures.push_back(procedure);
    }
    log.push_back("-->正在清空上次数据...");
    log.push_back("-->上次数据已清空完毕！");
    log.push_back("-->正在排列方法名...");
    for (const ScriptProcedure& procedure : outcome.procedures) log.push_back("-->正在输方法名:" + procedure.name);
    log.push_back("-->方法名排列成功！");
    // This line and the next are the kLoadSuccessTailLines the window writes after filling its
    // list.
    log.push_back(kDashLine);
    log.push_back("-->当前代码:加载成功");
    outcome.loaded = true;
    return outcome;
  }
}

}  // namespace corvala
