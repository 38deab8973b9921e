/*
 * Tests the COM wrapper against the Windows script control and the WinHttp request object:
 * creation by ProgID, members called and properties read and written by name, the per-thread
 * failure record that each call sets or clears, and the conversions of ComValue to text, numbers,
 * bytes and objects. Each test that touches a COM object holds an ApartmentGuard for its whole
 * body; the byte-array test holds none, as it builds values without any object.
 */
#include "framework/com_object.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include "framework/com_script_control.h"
#include "tests/automation/apartment_guard.h"

namespace corvala {
namespace {

// Sets the language before any code is added, because every expression the tests below evaluate is
// written in JScript.
ComObject JScriptControl() {
  ComObject control = ComObject::Create("ScriptControl");
  control.Put("Language", "JScript");
  return control;
}

TEST(ComObject, CreatesByProgIdAndCallsMembersByName) {
  ApartmentGuard apartment;
  ComObject control = JScriptControl();
  ASSERT_TRUE(control);
  EXPECT_TRUE(LastComFailure().description.empty());
  EXPECT_EQ(control.Get("Language").ToText(), "JScript");
  EXPECT_EQ(control.Call("Eval", {"6*7"}).ToInt(), 42);
  EXPECT_EQ(LastComFailure().number, 0);
}

TEST(ComObject, UnknownProgIdGivesAnEmptyReferenceAndARecordedFailure) {
  ApartmentGuard apartment;
  ComObject missing = ComObject::Create("Corvala.NoSuchObject");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(LastComFailure().description.empty());
  EXPECT_NE(LastComFailure().number, 0);
  // Calls on the empty reference fail quietly, each with its own record.
  EXPECT_TRUE(missing.Call("Eval", {"1"}).IsEmpty());
  EXPECT_FALSE(missing.Put("Language", "JScript"));
  EXPECT_EQ(missing.Get("Timeout").ToInt(), 0);
  EXPECT_FALSE(LastComFailure().description.empty());
}

TEST(ComObject, FailingMembersGiveEmptyValuesAndSuccessClearsTheRecord) {
  ApartmentGuard apartment;
  ComObject control = JScriptControl();
  // A member the control lacks and a script that fails both give an empty value and a filled
  // record; the successful Eval after them resets the number to zero and the description to empty.
  EXPECT_TRUE(control.Call("NoSuchMember").IsEmpty());
  EXPECT_FALSE(LastComFailure().description.empty());
  EXPECT_TRUE(control.Call("Eval", {"undefinedName"}).IsEmpty());
  EXPECT_FALSE(LastComFailure().description.empty());
  EXPECT_NE(LastComFailure().number, 0);
  EXPECT_EQ(control.Call("Eval", {"1"}).ToText(), "1");
  EXPECT_TRUE(LastComFailure().description.empty());
  EXPECT_EQ(LastComFailure().number, 0);
}

TEST(ComObject, TextsCrossAsGbkWhateverTheSystemCodePage) {
  ApartmentGuard apartment;
  ComObject control = JScriptControl();
  // The expressions hold non-ASCII text that must survive the trip into the engine and back; the
  // code unit read back, 0x4E2D, shows the character arrived as one UTF-16 unit.
  EXPECT_EQ(control.Call("Eval", {"'中文' + '！'"}).ToText(), "中文！");
  EXPECT_EQ(control.Call("Eval", {"'中'.charCodeAt(0)"}).ToInt(), 0x4E2D);
  EXPECT_EQ(control.Call("Eval", {"String.fromCharCode(0x6587)"}).ToText(), "文");
}

TEST(ComValue, ConvertsToTextAsTheSystemDoesWithoutFlags) {
  ApartmentGuard apartment;
  ComObject control = JScriptControl();
  struct Case {
    const char* expression;
    const char* text;
  } cases[] = {{"1 == 1", "-1"}, {"1 == 2", "0"}, {"1.5 * 3", "4.5"}, {"-12", "-12"}, {"'a' + 'b'", "ab"},
               {"null", ""},     {"undefined", ""}};
  for (const Case& c : cases) EXPECT_EQ(control.Call("Eval", {c.expression}).ToText(), c.text) << c.expression;
  EXPECT_EQ(ComValue(true).ToText(), "-1");
  EXPECT_EQ(ComValue(false).ToText(), "0");
  EXPECT_TRUE(ComValue(true).ToBool());
  // Text becomes a number before narrowing to an int: "12.9" gives 12, so the fraction is dropped,
  // not rounded up to 13; text that is no number gives 0.
  EXPECT_EQ(ComValue("12.9").ToInt(), 12);
  EXPECT_EQ(ComValue("not a number").ToNumber(), 0);
}

TEST(ComValue, ByteArraysKeepEveryByte) {
  // The zero bytes and the 0xFF and 0x80 bytes check that the array is neither cut at a zero nor
  // read through a signed char; a plain text value yields no bytes.
  const Bytes bytes = {0x00, 0x41, 0xFF, 0x00, 0x80};
  const ComValue value = ComValue::FromBytes(bytes);
  EXPECT_EQ(value.Type(), VT_ARRAY | VT_UI1);
  EXPECT_EQ(value.ToBytes(), bytes);
  ComValue copy = value;
  EXPECT_EQ(copy.ToBytes(), bytes);
  EXPECT_TRUE(ComValue::FromBytes({}).ToBytes().empty());
  EXPECT_TRUE(ComValue("AB").ToBytes().empty());
}

TEST(ComObject, ObjectsComeBackFromPropertiesAndIndexedMembers) {
  ApartmentGuard apartment;
  ComObject control = JScriptControl();
  control.Call("AddCode", {"function one(a){return a;}\nfunction two(a,b){return a+b;}"});
  ComObject procedures = control.Get("Procedures").ToObject();
  ASSERT_TRUE(procedures);
  // Item counts from one: with two functions loaded, index 2 is the second one and index 3 yields
  // an empty object.
  EXPECT_EQ(procedures.Get("Count").ToInt(), 2);
  ComObject second = procedures.Get("Item", {2}).ToObject();
  EXPECT_EQ(second.Get("Name").ToText(), "two");
  EXPECT_EQ(second.Get("NumArgs").ToInt(), 2);
  EXPECT_FALSE(procedures.Get("Item", {3}).ToObject());
}

TEST(ComObject, ReferencesAreCountedAndReleased) {
  ApartmentGuard apartment;
  ComObject control = JScriptControl();
  ComObject copy = control;
  EXPECT_EQ(copy.Raw(), control.Raw());
  // Release empties only this reference; the copy made above still refers to the object.
  control.Release();
  EXPECT_FALSE(control);
  EXPECT_EQ(copy.Call("Eval", {"2+2"}).ToInt(), 4);  // the copy keeps it alive
  // A move leaves the source empty and gives the destination the same object.
  ComObject moved = std::move(copy);
  EXPECT_FALSE(copy);
  EXPECT_EQ(moved.Call("Eval", {"3"}).ToInt(), 3);
}

TEST(ComObject, ScriptFunctionsRunWithAnyNumberOfArguments) {
  ApartmentGuard apartment;
  ComObject control = JScriptControl();
  // count reports how many arguments arrived and what they were, so each call shows that
  // ScriptControlRun passes exactly the list given: none gives "0:", three give "3:a,b,c".
  control.Call("ExecuteStatement", {"function count(){return arguments.length + ':' + [].join.call(arguments,',');}"});
  EXPECT_EQ(ScriptControlRun(control, "count", {}).ToText(), "0:");
  EXPECT_EQ(ScriptControlRun(control, "count", {"a"}).ToText(), "1:a");
  EXPECT_EQ(ScriptControlRun(control, "count", {"a", "b", "c"}).ToText(), "3:a,b,c");
  EXPECT_TRUE(ScriptControlRun(control, "missing", {"a"}).IsEmpty());
  EXPECT_FALSE(LastComFailure().description.empty());
}

TEST(ComObject, OptionalArgumentsCanBeLeftOutOrMarkedMissing) {
  ApartmentGuard apartment;
  // Only Open is called, so nothing is ever sent to the loopback address.
  ComObject request = ComObject::Create("WinHttp.WinHttpRequest.5.1");
  ASSERT_TRUE(request);
  // Open(verb, url, [async]): the third argument left out, then passed as
  // "not given".
  request.Call("Open", {"GET", "http://127.0.0.1:9/"});
  EXPECT_TRUE(LastComFailure().description.empty()) << LastComFailure().description;
  request.Call("Open", {"GET", "http://127.0.0.1:9/", ComValue::Missing()});
  EXPECT_TRUE(LastComFailure().description.empty()) << LastComFailure().description;
}

// Runs on a thread of its own with its own apartment and fails a creation there, writing through
// the bool whether that thread's record saw the failure.
DWORD WINAPI FailOnWorker(void* result) {
  ComInitialize();
  ComObject::Create("Corvala.NoSuchObject");
  *static_cast<bool*>(result) = !LastComFailure().description.empty();
  ComUninitialize();
  return 0;
}

// The successful Eval leaves this thread's record empty first; the worker's failure must then show
// only on the worker, so the record here stays empty.
TEST(ComFailureRecord, IsKeptPerThread) {
  ApartmentGuard apartment;
  ComObject control = JScriptControl();
  control.Call("Eval", {"1"});
  bool workerFailed = false;
  HANDLE worker = CreateThread(nullptr, 0, FailOnWorker, &workerFailed, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  // Waiting for the worker to end before reading workerFailed makes its write visible here and
  // keeps the pointer to the local valid while the worker uses it.
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  EXPECT_TRUE(workerFailed);
  EXPECT_TRUE(LastComFailure().description.empty());
}

}  // namespace
}  // namespace corvala
