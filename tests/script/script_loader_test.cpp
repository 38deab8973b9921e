/*
 * Tests LoadScriptText and RunCallExpression. LoadScriptText loads script text into a ScriptHost,
 * logs progress, and lists the procedures it finds. When the load fails on an undefined window or
 * navigator, it retries with a stub prefix and records which fixes were applied in AppliedFixes.
 * RunCallExpression then evaluates a call against the same host and logs the result's type and
 * value.
 */
#include "script_tool/script_loader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "script_tool/call_runner.h"

namespace corvala {
namespace {

// A four-function sample with CRLF line endings and non-ASCII comments. The length assertion below
// pins its byte count, so a change in how the literal is stored fails first.
const char kSample[] =
    "function MyObj(men1,men2,men3)\r\n{\r\nthis.men1=men1;//属性\r\nthis.men2=men2;//属性\r\n"
    "this.men3=men3;//属性\r\nthis.all=pickall;//方法\r\n}\r\nfunction pickall ()\r\n{\r\n"
    "return this.men1+String(this.men2)+this.men3;\r\n}\r\nfunction OX(what,time,temp)//返回自定义对象\r\n{\r\n"
    "var sb=new MyObj(what,time,temp);\r\nreturn sb;\r\n}\r\nfunction OXOX(what,time,temp)//调用自定义对象\r\n{\r\n"
    "var sb=new MyObj(what,time,temp);\r\nreturn sb.all();\r\n}//JS自定义对象掩演示";

bool StartsWith(const Text& text, const Text& start) { return text.compare(0, start.size(), start) == 0; }

bool Logged(const std::vector<Text>& log, const Text& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(ScriptLoader, SampleLoadsAndListsItsFunctionsWithTemplates) {
  ASSERT_EQ(sizeof(kSample) - 1, 428u);
  ScriptHost host;
  AppliedFixes fixes;
  int pumps = 0;
  // The callback counts pump calls during loading, and this sample is expected to trigger two.
  LoadOutcome outcome = LoadScriptText(host, kSample, fixes, [&pumps] { ++pumps; });
  ASSERT_TRUE(outcome.loaded);
  EXPECT_EQ(outcome.log.back(), "-->当前代码:加载成功");
  // kLoadSuccessTailLines counts back from the end of the log to the separator line that precedes
  // the success line.
  EXPECT_EQ(outcome.log[outcome.log.size() - kLoadSuccessTailLines], "-->---------------------------------------------<--");
  EXPECT_TRUE(Logged(outcome.log, "-->    4...."));
  EXPECT_EQ(pumps, 2);
  std::vector<Text> templates;
  for (const ScriptProcedure& p : outcome.procedures) {
    templates.push_back(FunctionTemplate(p));
    EXPECT_TRUE(Logged(outcome.log, "-->正在输方法名:" + p.name));
  }
  // Sorting makes the check independent of the order in which procedures are listed. pickall takes
  // no parameters, so its template is "pickall()".
  std::vector<Text> sorted = templates;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<Text>{"MyObj(参,参,参)", "OX(参,参,参)", "OXOX(参,参,参)", "pickall()"}));
  // Each parameter placeholder becomes an empty string literal.
  EXPECT_EQ(CallTextOfTemplate("MyObj(参,参,参)"), "MyObj(\"\",\"\",\"\")");
}

TEST(ScriptLoader, SyntaxErrorLogsNumberDescriptionAndPlace) {
  ScriptHost host;
  AppliedFixes fixes;
  // The unclosed parenthesis is on the third line. The reported line text keeps its trailing CRLF,
  // and the four numbered error lines close the log.
  LoadOutcome outcome = LoadScriptText(host, "var a = 1;\r\nvar b = 2;\r\nvar c = (3;\r\nvar d = 4;", fixes);
  ASSERT_FALSE(outcome.loaded);
  EXPECT_EQ(outcome.errorLineNumber, 3);
  EXPECT_EQ(outcome.errorLineText, "var c = (3;\r\n");
  EXPECT_FALSE(outcome.errorDescription.empty());
  EXPECT_NE(outcome.errorNumber, "0");
  EXPECT_TRUE(Logged(outcome.log, "-->         1.发生错误：" + outcome.errorNumber));
  EXPECT_TRUE(Logged(outcome.log, "-->         2.错误描述：" + outcome.errorDescription));
  EXPECT_TRUE(Logged(outcome.log, "-->         3.错误位置：3行" + outcome.errorColumn + "字符"));
  EXPECT_EQ(outcome.log.back(), "-->         4.错误代码：var c = (3;\r\n");
}

TEST(ScriptLoader, UndefinedWindowOrNavigatorGetsItsFixOnce) {
  struct Case {
    const char* code;
    const char* fixed;
  } cases[] = {
      {"var w = window.name;\r\nfunction f(){ return 1; }", "window={};var w = window.name;\r\nfunction f(){ return 1; }"},
      {"var ua = navigator.userAgent;", "navigator={};var ua = navigator.userAgent;"},
      {"var ua = navigator.userAgent; var w = window.x;", "window={};navigator={};var ua = navigator.userAgent; var w = window.x;"},
      {"window.ASN1 = 5; var q = ASN1;", "window={};ASN1=window.ASN1 = 5; var q = ASN1;"},
  };
  for (const Case& c : cases) {
    ScriptHost host;
    AppliedFixes fixes;
    LoadOutcome outcome = LoadScriptText(host, c.code, fixes);
    EXPECT_TRUE(outcome.loaded) << c.code;
    EXPECT_EQ(outcome.code, c.fixed);
    EXPECT_EQ(outcome.log.back(), "-->当前代码:加载成功");
  }
  // A fix already applied in the request is not applied again: the error is reported.
  ScriptHost host;
  AppliedFixes fixes;
  // With the window fix already marked, the loader does not retry. reloads stays 0, the code is
  // unchanged, and the load fails.
  fixes.window = true;
  LoadOutcome outcome = LoadScriptText(host, "var w = window.name;", fixes);
  EXPECT_FALSE(outcome.loaded);
  EXPECT_EQ(outcome.reloads, 0);
  EXPECT_EQ(outcome.code, "var w = window.name;");
}

TEST(ScriptLoader, UndefinedNameTestTakesTheChineseTextOrTheNumberWithTheName) {
  // The name must match exactly, so "windows" fails, and of the English messages only the two
  // listed error numbers count.
  EXPECT_TRUE(IsUndefinedNameError("'window' 未定义", "0", "window"));
  EXPECT_TRUE(IsUndefinedNameError("'window' is undefined", "5009", "window"));
  EXPECT_TRUE(IsUndefinedNameError("'window' is undefined", "-2146823279", "window"));
  EXPECT_FALSE(IsUndefinedNameError("'windows' is undefined", "5009", "window"));
  EXPECT_FALSE(IsUndefinedNameError("'window' is undefined", "1002", "window"));
}

TEST(ScriptLoader, FakeWindowFixAliasesUnlessAlreadyAliased) {
  // Property assignments on window are found in any case. The output spells the window object in
  // lower case and the property as "Hex", and each assignment gains a bare alias of the same name.
  EXPECT_EQ(FakeWindowFixText("WINDOW.HEX = 1; window.Base64 = 2;"), "Hex=window.Hex = 1; Base64=window.Base64 = 2;");
  // Once an alias for a property is present, no assignment to that property is rewritten again.
  EXPECT_EQ(FakeWindowFixText("Hex=window.Hex = 1; window.Hex = 3;"), "Hex=window.Hex = 1; window.Hex = 3;");
}

TEST(CallRunner, TextResultOfTheSample) {
  ScriptHost host;
  AppliedFixes fixes;
  ASSERT_TRUE(LoadScriptText(host, kSample, fixes).loaded);
  CallOutcome outcome = RunCallExpression(host, "OXOX(\"a\",1,\"b\")");
  EXPECT_EQ(outcome.log, (std::vector<Text>{"-->返回类型：文本型", "-->计算结果：a1b"}));
  // An argument equal to the function's own name passes through as plain text.
  outcome = RunCallExpression(host, "OXOX(\"OXOX\",1,\"b\")");
  EXPECT_EQ(outcome.log.back(), "-->计算结果：OXOX1b");
}

TEST(CallRunner, ACounterAdvancesOncePerRun) {
  ScriptHost host;
  AppliedFixes fixes;
  // Loading runs the top-level statement once, setting n to 0. Each RunCallExpression then
  // evaluates the call exactly once on the same host, so state carries over between runs.
  ASSERT_TRUE(LoadScriptText(host, "var n = 0; function bump(){ n = n + 1; return n; }", fixes).loaded);
  EXPECT_EQ(RunCallExpression(host, "bump()").log, (std::vector<Text>{"-->返回类型：数值型", "-->计算结果：1"}));
  EXPECT_EQ(RunCallExpression(host, "bump()").shown, "2");
  EXPECT_EQ(host.Eval("n"), "2");
}

TEST(CallRunner, KindsErrorsAndTheBooleanOffer) {
  ScriptHost host;
  AppliedFixes fixes;
  ASSERT_TRUE(LoadScriptText(host, "function no(){ return false; }\nfunction nothing(){}\nfunction obj(){ return {}; }", fixes).loaded);
  // A false result sets offerFakeMode and is logged with a marker after its value.
  CallOutcome boolean = RunCallExpression(host, "no()");
  EXPECT_TRUE(boolean.offerFakeMode);
  ASSERT_EQ(boolean.log.size(), 2u);
  EXPECT_TRUE(StartsWith(boolean.log[1], "-->计算结果：假【"));
  // A function returning nothing is logged as an object with a hint and an empty value, whereas a
  // real object gets no hint.
  CallOutcome empty = RunCallExpression(host, "nothing()");
  EXPECT_EQ(empty.log, (std::vector<Text>{"-->返回类型：对象型【温馨提示--->>建议用浏览器调试查看结果】", "-->计算结果："}));
  EXPECT_EQ(RunCallExpression(host, "obj()").log.front(), "-->返回类型：对象型");
  // A failing call yields four log lines starting with an empty one, while the same call without
  // arguments yields three.
  CallOutcome missing = RunCallExpression(host, "absent(1,2)");
  EXPECT_TRUE(missing.failed);
  ASSERT_EQ(missing.log.size(), 4u);
  EXPECT_EQ(missing.log[0], "");
  EXPECT_TRUE(StartsWith(missing.log[1], "-->发生错误：错误号="));
  EXPECT_NE(missing.log[1], "-->发生错误：错误号=0");
  EXPECT_EQ(RunCallExpression(host, "absent()").log.size(), 3u);
}

}  // namespace
}  // namespace corvala
