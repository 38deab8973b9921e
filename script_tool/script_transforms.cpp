#include "script_tool/script_transforms.h"

#include "script_tool/carried_scripts.h"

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

// A call of the host gives an empty text both for an empty value and for a
// failure; the thread's COM record tells them apart.
TransformResult FromCall(ScriptHost& host, Text value) {
  Text error = host.GetLastComError();
  if (value.empty() && !error.empty()) return Failed(error);
  return Succeeded(std::move(value));
}

}  // namespace

TransformResult RunFormatterScript(ScriptHost& host, const Text& code, bool minify) {
  // Each transform starts from an empty engine, whatever the host ran before.
  host.Reset();
  if (!host.ExecuteStatement(FormatterSource())) return Failed("格式化脚本加载失败：" + host.GetLastComError());
  Text value = minify ? host.Run("ysjs", code) : host.Run("js_beautify", code, Text("4"));
  return FromCall(host, std::move(value));
}

Text PackScript(ScriptHost& host, const Text& source, const Text& functionName, const Text& a1,
                const std::optional<Text>& a2, const std::optional<Text>& a3, const std::optional<Text>& a4) {
  host.Reset();
  if (!host.ExecuteStatement(source)) return "-1";
  return host.Run(functionName, a1, a2.value_or(Text()), a3.value_or(Text()), a4.value_or(Text()));
}

TransformResult PackCode(ScriptHost& host, const Text& code) {
  Text value = PackScript(host, PackerSource(), "encode", code);
  if (value == "-1") return Failed("加密脚本加载失败：" + host.GetLastComError());
  TransformResult result = FromCall(host, std::move(value));
  if (result.ok && result.text.empty()) return Failed("加密结果为空");
  return result;
}

TransformResult UnpackCode(ScriptHost& host, const Text& packed) {
  size_t at = packed.find_first_not_of(" \t\r\n");
  Text expression = at == Text::npos ? Text() : packed.substr(at);
  if (expression.compare(0, 4, "eval") == 0) expression.erase(0, 4);
  host.Reset();
  return FromCall(host, host.Eval(expression));
}

}  // namespace corvala
