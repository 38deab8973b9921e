#include "script_tool/script_transforms.h"

#include <cstdio>

#include "script_tool/carried_scripts.h"
#include "script_tool/script_error.h"

namespace corvala {
namespace {

TransformResult Failed(Text reason) {
  TransformResult result;
  result.reason = reason.empty() ? Text("未知错误") : reason;
  return result;
}

TransformResult Succeeded(Text text) {
  TransformResult result;
  result.ok = true;
  result.text = std::move(text);
  return result;
}

// The engine's own words for the failure of the call just made: the
// control's "Error" description with its place in the evaluated text (when
// `placeInText`), else what the carried script caught (`thrown`), else the
// engine's error number. The COM layer's description names the member that
// failed ("Run: ..."), which says nothing to the user.
Text EngineFailure(ScriptHost& host, bool placeInText, const Text& thrown = Text()) {
  const long number = LastComFailure().number;
  const ControlError error = ReadControlError(host);
  if (!thrown.empty()) return thrown;
  if (!error.description.empty()) {
    if (!placeInText || error.line <= 0) return error.description;
    return error.description + "（第" + std::to_string(error.line) + "行第" + std::to_string(error.column) + "字符）";
  }
  char code[16];
  std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(number));
  return Text("脚本引擎报告错误 ") + code;
}

// A call of the host gives an empty text both for an empty value and for a
// failure; the thread's COM record tells them apart.
bool CallFailed(ScriptHost& host, const Text& value) { return value.empty() && !host.GetLastComError().empty(); }

}  // namespace

TransformResult RunFormatterScript(ScriptHost& host, const Text& code, bool minify) {
  // Each transform starts from an empty engine, whatever the host ran before.
  host.Reset();
  if (!host.ExecuteStatement(FormatterSource())) return Failed("格式化脚本加载失败：" + EngineFailure(host, false));
  ClearControlError(host);
  Text value = minify ? host.Run("ysjs", code) : host.Run("js_beautify", code, Text("4"));
  if (!CallFailed(host, value)) return Succeeded(std::move(value));
  // Read before the engine is asked anything else.
  const ComFailure failure = LastComFailure();
  const Text thrown = host.Eval("formatter_thrown");
  RecordComFailure(failure.description, failure.number);
  return Failed(EngineFailure(host, false, thrown));
}

Text PackScript(ScriptHost& host, const Text& source, const Text& functionName, const Text& a1,
                const std::optional<Text>& a2, const std::optional<Text>& a3, const std::optional<Text>& a4) {
  host.Reset();
  if (!host.ExecuteStatement(source)) return "-1";
  ClearControlError(host);
  return host.Run(functionName, a1, a2.value_or(Text()), a3.value_or(Text()), a4.value_or(Text()));
}

TransformResult PackCode(ScriptHost& host, const Text& code) {
  Text value = PackScript(host, PackerSource(), "encode", code);
  if (value == "-1") return Failed("加密脚本加载失败：" + EngineFailure(host, false));
  if (CallFailed(host, value)) return Failed(EngineFailure(host, false));
  if (value.empty()) return Failed("加密结果为空");
  return Succeeded(std::move(value));
}

TransformResult UnpackCode(ScriptHost& host, const Text& packed) {
  size_t at = packed.find_first_not_of(" \t\r\n");
  Text expression = at == Text::npos ? Text() : packed.substr(at);
  if (expression.compare(0, 4, "eval") == 0) expression.erase(0, 4);
  host.Reset();
  ClearControlError(host);
  Text value = host.Eval(expression);
  if (CallFailed(host, value)) return Failed(EngineFailure(host, true));
  return Succeeded(std::move(value));
}

}  // namespace corvala
