/*
 * Tests ScriptHost: statements whose definitions last until Reset, Eval results as text, Run with
 * up to six optional arguments, the control's error object after a failed statement, the property
 * calls that set and answer a value, copies that share one control, a host whose control could not
 * be created, and hosts built on worker threads. Unlike the ComObject tests, none of these holds
 * an ApartmentGuard.
 */
#include "script_tool/script_host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace corvala {
namespace {

TEST(ScriptHost, RunsStatementsWhoseDefinitionsStayUntilReset) {
  ScriptHost host;
  EXPECT_TRUE(host.ExecuteStatement("var counter = 40; function bump(){ return ++counter; }"));
  EXPECT_EQ(host.Eval("bump()"), "41");
  EXPECT_EQ(host.Eval("counter + 1"), "42");
  host.Reset();
  EXPECT_EQ(host.Eval("typeof bump"), "undefined");
  EXPECT_EQ(host.Eval("typeof counter"), "undefined");
  // Reset also empties the control's list of procedures, not only the names the script sees.
  EXPECT_EQ(host.GetControlObject().Get("Procedures").ToObject().Get("Count").ToInt(), 0);
  EXPECT_EQ(host.Eval("1 == 1"), "-1");  // still JScript
}

TEST(ScriptHost, EvalGivesBooleansAsMinusOneAndZero) {
  ScriptHost host;
  EXPECT_EQ(host.Eval("1 < 2"), "-1");
  EXPECT_EQ(host.Eval("1 > 2"), "0");
  EXPECT_EQ(host.Eval("'中' + 'a'"), "中a");
  EXPECT_EQ(host.Eval("undefinedName"), "");
  EXPECT_FALSE(host.GetLastComError().empty());
}

TEST(ScriptHost, RunPassesOnlyTheLeadingGivenArguments) {
  ScriptHost host;
  ASSERT_TRUE(host.ExecuteStatement("function args(){ return arguments.length + ':' + [].join.call(arguments, ','); }"));
  struct Case {
    // An empty optional means the argument is not given; Run passes arguments only up to the first
    // one left out, so "x" followed by a gap gives "1:x", and a missing first argument gives "0:"
    // whatever follows.
    std::optional<Text> a1, a2, a3, a4, a5, a6;
    const char* expected;
  } cases[] = {
      {{}, {}, {}, {}, {}, {}, "0:"},
      {"x", {}, "z", {}, {}, {}, "1:x"},
      {{}, "y", "z", {}, {}, {}, "0:"},
      {"1", "2", {}, {}, {}, {}, "2:1,2"},
      {"1", "2", "3", "4", "5", {}, "5:1,2,3,4,5"},
      {"1", "2", "3", "4", "5", "6", "6:1,2,3,4,5,6"},
      {"1", "2", "3", {}, "5", "6", "3:1,2,3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host.Run("args", c.a1, c.a2, c.a3, c.a4, c.a5, c.a6), c.expected);
  }
  // One argument may be given alone, and non-ASCII text reaches the function whole.
  EXPECT_EQ(host.Run("args", "中文"), "1:中文");
}

TEST(ScriptHost, RunOfAThrowingOrMissingFunctionIsEmpty) {
  ScriptHost host;
  ASSERT_TRUE(host.ExecuteStatement("function boom(a){ throw new Error('boom'); }"));
  EXPECT_EQ(host.Run("boom", "a"), "");
  EXPECT_FALSE(host.GetLastComError().empty());
  // Called without its argument, the throwing function fails all the same.
  EXPECT_EQ(host.Run("boom"), "");
  EXPECT_EQ(host.Run("nothing", "a", "b"), "");
  EXPECT_FALSE(host.GetLastComError().empty());
}

TEST(ScriptHost, ASyntaxErrorFillsTheControlsErrorObject) {
  ScriptHost host;
  EXPECT_FALSE(host.ExecuteStatement("var ok = 1;\nvar x = ;"));
  EXPECT_FALSE(host.GetLastComError().empty());
  ComObject control = host.GetControlObject();
  ASSERT_TRUE(control);
  const ComObject error = control.Get("Error").ToObject();
  EXPECT_NE(error.Get("Number").ToText(), "0");
  EXPECT_FALSE(error.Get("Description").ToText().empty());
  EXPECT_EQ(error.Get("Line").ToInt(), 2);
  EXPECT_GT(error.Get("Column").ToInt(), 0);
  // A clean statement afterwards reads as success again.
  EXPECT_TRUE(host.ExecuteStatement("var y = 2;"));
  EXPECT_TRUE(host.GetLastComError().empty());
}

TEST(ScriptHost, ProceduresListTheLoadedFunctionsWithTheirArgumentCounts) {
  ScriptHost host;
  ASSERT_TRUE(host.ExecuteStatement(
      "function MyObj(a,b,c){}\nfunction OX(a,b,c){}\nfunction OXOX(a,b,c){return a+b+c;}\nfunction fuckall (){}"));
  const ComObject procedures = host.GetControlObject().Get("Procedures").ToObject();
  ASSERT_EQ(procedures.Get("Count").ToInt(), 4);
  const char* names[] = {"MyObj", "OX", "OXOX", "fuckall"};
  const int counts[] = {3, 3, 3, 0};
  for (int i = 1; i <= 4; ++i) {
    const ComObject item = procedures.Get("Item", {i}).ToObject();
    EXPECT_EQ(item.Get("name").ToText(), names[i - 1]);
    EXPECT_EQ(item.Get("NumArgs").ToText(), std::to_string(counts[i - 1]));
  }
}

TEST(ScriptHost, PropertyOperationsWriteAndReadBack) {
  ScriptHost host;
  // Timeout(5000) answers the value it set, yet a later read still gives -1; Language takes a
  // number, where 1 switches to VBScript, 7 leaves VBScript in place and 0 switches back to
  // JScript.
  EXPECT_EQ(host.Timeout(), -1);
  EXPECT_EQ(host.Timeout(5000), 5000);
  EXPECT_EQ(host.Timeout(), -1);
  EXPECT_EQ(host.Language(1), "VBScript");
  EXPECT_EQ(host.Eval("1 + 1"), "2");
  EXPECT_EQ(host.Language(7), "VBScript");
  EXPECT_EQ(host.Language(0), "JScript");
  EXPECT_EQ(host.State(), 0);
  EXPECT_TRUE(host.AllowUI());
  EXPECT_FALSE(host.AllowUI(false));
  EXPECT_EQ(host.SitehWnd(), 0);
  host.AddCode("function added(){ return 'added'; }");
  EXPECT_EQ(host.Eval("added()"), "added");
}

TEST(ScriptHost, ACopySharesTheControl) {
  ScriptHost host;
  ASSERT_TRUE(host.ExecuteStatement("var shared = 'yes';"));
  // The copy refers to the same control object, so a variable defined through one is seen through
  // the other.
  ScriptHost copy = host;
  EXPECT_EQ(copy.GetControlObject().Raw(), host.GetControlObject().Raw());
  EXPECT_EQ(copy.Eval("shared"), "yes");
}

TEST(ScriptHost, AHostWhoseControlCreationFailedAnswersEmpty) {
  // The ProgID names no registered object, so the host holds no control; every call then answers
  // an empty text, zero or false without throwing, and a copy behaves the same.
  ScriptHost host("Corvala.NoScriptControl");
  EXPECT_FALSE(host.GetControlObject());
  EXPECT_FALSE(host.ExecuteStatement("var a = 1;"));
  EXPECT_FALSE(host.GetLastComError().empty());
  EXPECT_EQ(host.Eval("1 + 1"), "");
  EXPECT_EQ(host.Run("f", "a", "b"), "");
  host.Reset();
  host.AddCode("function f(){}");
  EXPECT_EQ(host.Language(0), "");
  EXPECT_EQ(host.Timeout(), 0);
  EXPECT_EQ(host.State(1), 0);
  EXPECT_FALSE(host.AllowUI(true));
  EXPECT_EQ(host.SitehWnd(5), 0);
  ScriptHost copy = host;
  EXPECT_EQ(copy.Eval("1"), "");
}

// Evaluates its second expression only if the syntax error was recorded, so "worker 6" shows both
// that the failure was seen and that the host still works after it.
DWORD WINAPI WorkerHost(void* result) {
  // A worker builds its own host; its failures stay on its own thread.
  ScriptHost host;
  host.ExecuteStatement("syntax error here (");
  *static_cast<Text*>(result) = host.GetLastComError().empty() ? "" : host.Eval("'worker ' + (2 * 3)");
  return 0;
}

// The shared host is made on this thread first; after the worker's failure, its error text must
// still be empty and its variable intact.
TEST(ScriptHost, EachWorkerThreadHasItsOwnHostAndFailureRecord) {
  ScriptHost shared;
  ASSERT_TRUE(shared.ExecuteStatement("var onUi = 1;"));
  Text workerResult;
  HANDLE worker = CreateThread(nullptr, 0, WorkerHost, &workerResult, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  EXPECT_EQ(workerResult, "worker 6");
  EXPECT_TRUE(shared.GetLastComError().empty());
  EXPECT_EQ(shared.Eval("onUi"), "1");
}

}  // namespace
}  // namespace corvala
