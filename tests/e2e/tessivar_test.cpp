// The script tool Tessivar driven as a user would, beside a fake launcher:
// one program run for every case (Wine starts are the cost), in order, from
// the hello to the end that follows the launcher's.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/harness.h"
#include "tests/harness/long_text.h"

namespace corvala::harness {
namespace {

// Control ids of the window, in the order of its table.
constexpr int kLoadId = 1001;
constexpr int kRunId = 1002;
constexpr int kBrowserRunId = 1003;
constexpr int kMinifyId = 1004;
constexpr int kBeautifyId = 1005;
constexpr int kPackId = 1006;
constexpr int kUnpackId = 1007;
constexpr int kEditorId = 1010;
constexpr int kFunctionListId = 1011;
constexpr int kCallBoxId = 1012;
constexpr int kLogId = 1013;
constexpr int kBusyButtons[] = {kLoadId, kRunId, kMinifyId, kBeautifyId, kPackId, kUnpackId};

// The info box's controls (framework/forms/info_box_window.h).
constexpr int kInfoBoxTextId = 1001;
constexpr int kInfoBoxButtonId = 1002;

// The window's private message that sets how long a transform may run
// (wParam: milliseconds).
constexpr UINT kSetTransformLimitMessage = WM_APP + 2;

// Scintilla messages the test sends.
constexpr UINT kSciGetLineEndPosition = 2136;
constexpr UINT kSciGetSelectionStart = 2143;
constexpr UINT kSciGetSelectionEnd = 2145;
constexpr UINT kSciLineFromPosition = 2166;
constexpr UINT kSciPositionFromLine = 2167;

const Text kSample =
    "function MyObj(men1,men2,men3)\r\n{\r\nthis.men1=men1;//属性\r\nthis.men2=men2;//属性\r\n"
    "this.men3=men3;//属性\r\nthis.all=pickall;//方法\r\n}\r\nfunction pickall ()\r\n{\r\n"
    "return this.men1+String(this.men2)+this.men3;\r\n}\r\nfunction OX(what,time,temp)//返回自定义对象\r\n"
    "{\r\nvar sb=new MyObj(what,time,temp);\r\nreturn sb;\r\n}\r\nfunction OXOX(what,time,temp)//调用自定义对象\r\n"
    "{\r\nvar sb=new MyObj(what,time,temp);\r\nreturn sb.all();\r\n}//JS自定义对象掩演示";

// Pages the program opens go to open_recorder instead of a browser: .html
// is registered to it in this test's Wine prefix while the suite runs.
class PageOpenRedirect {
 public:
  PageOpenRedirect() {
    hadHtmlClass_ = ReadDefault(L".html", &htmlClass_);
    const std::wstring command = L"\"" + TestProgram(L"open_recorder") + L"\" \"%1\"";
    ok_ = SetDefault(L"CorvalaRecordedPage\\shell\\open\\command", command) &&
          SetDefault(L".html", L"CorvalaRecordedPage");
  }
  ~PageOpenRedirect() {
    if (hadHtmlClass_) {
      SetDefault(L".html", htmlClass_);
    } else {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, L".html");
    }
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"CorvalaRecordedPage");
  }
  bool ok() const { return ok_; }

 private:
  static bool ReadDefault(const wchar_t* key, std::wstring* value) {
    wchar_t buffer[512] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != 0) return false;
    *value = buffer;
    return true;
  }
  static bool SetDefault(const wchar_t* key, const std::wstring& value) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != 0) {
      return false;
    }
    const LONG set = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return set == 0;
  }
  bool ok_ = false;
  bool hadHtmlClass_ = false;
  std::wstring htmlClass_;
};

std::string ReadFileBytes(const std::wstring& path) {
  std::ifstream file(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct ZipEntry {
  std::string name;
  unsigned method;  // 8: deflated
};

// The entries of a ZIP archive, from its central directory.
std::vector<ZipEntry> ZipEntries(const std::string& zip) {
  std::vector<ZipEntry> names;
  const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos || end + 22 > zip.size()) return names;
  auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(zip[at])) |
                                     static_cast<unsigned>(static_cast<unsigned char>(zip[at + 1])) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  size_t at = u32(end + 16);
  for (unsigned i = 0, n = u16(end + 10); i < n && at + 46 <= zip.size(); ++i) {
    const size_t nameLength = u16(at + 28);
    names.push_back({zip.substr(at + 46, nameLength), u16(at + 10)});
    at += 46 + nameLength + u16(at + 30) + u16(at + 32);
  }
  return names;
}

class TessivarTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    redirect_ = new PageOpenRedirect();
    launcher_ = new FakeLauncher();
    StartOptions options;
    options.exe = PluginDir() + L"\\Tessivar.exe";
    run_ = ProgramRun::Start(options).release();
    if (run_) window_ = run_->WaitForMainWindow();
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
    delete launcher_;
    launcher_ = nullptr;
    delete redirect_;
    redirect_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(run_, nullptr);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(run_->IsRunning());
  }

  static HWND Control(int id) { return FindControl(window_, id); }
  static HWND Editor() { return Control(kEditorId); }
  static Text Log() { return GetControlText(window_, kLogId); }
  static bool LogEndsWith(const Text& tail) {
    const Text log = Log();
    return log.size() >= tail.size() && log.compare(log.size() - tail.size(), tail.size(), tail) == 0;
  }
  // The log's last line (after the last CR LF).
  static Text LastLogLine() {
    const Text log = Log();
    const size_t at = log.rfind("\r\n");
    return at == Text::npos ? log : log.substr(at + 2);
  }
  static bool ButtonsEnabled(bool enabled) {
    for (int id : kBusyButtons) {
      if ((IsWindowEnabled(Control(id)) != FALSE) != enabled) return false;
    }
    return true;
  }

  // Clicks a button with an empty log and waits until the log ends with
  // `tail` and the buttons are back; false on time-out.
  static bool ClickAndWaitForLog(int id, const Text& tail, unsigned timeoutMs = 20000) {
    SetControlText(window_, kLogId, "");
    if (!ClickControl(window_, id)) return false;
    return WaitUntil([&] { return LogEndsWith(tail) && ButtonsEnabled(true); }, timeoutMs);
  }
  static void Load(const Text& code) {
    ASSERT_TRUE(SetEditorText(Editor(), code));
    SetControlText(window_, kLogId, "");
    ASSERT_TRUE(ClickControl(window_, kLoadId));
    // The error report's last line ends with the error line's own line end.
    ASSERT_TRUE(WaitUntil([] { return ButtonsEnabled(true) && (LogEndsWith("-->当前代码:加载成功") ||
                                                                Log().find("4.错误代码：") != Text::npos); },
                          20000))
        << Log();
  }
  static void LoadCleanly(const Text& code) {
    Load(code);
    ASSERT_TRUE(LogEndsWith("-->当前代码:加载成功")) << Log();
  }
  static void Run(const Text& call) {
    ASSERT_TRUE(SetControlText(window_, kCallBoxId, call));
    SetControlText(window_, kLogId, "");
    ASSERT_TRUE(ClickAndWait(Control(kRunId)));
    PumpFor(100);
  }
  // Waits for the info box, checks its message and closes it.
  static void ExpectInfoBox(const Text& message) {
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      for (HWND w : TopWindowsOfProcess(run_->pid())) {
        if (w != window_ && GetDlgItem(w, kInfoBoxButtonId) && GetDlgItem(w, kInfoBoxTextId)) box = w;
      }
      return box != nullptr;
    }, 10000));
    EXPECT_EQ(GetControlText(box, kInfoBoxTextId), message);
    ASSERT_TRUE(ClickControl(box, kInfoBoxButtonId));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
  }
  static LRESULT EditorSend(UINT msg, WPARAM wParam = 0) { return SendMessageW(Editor(), msg, wParam, 0); }
  static std::vector<Text> FunctionEntries() {
    std::vector<Text> entries;
    for (const auto& row : ReadListItems(Control(kFunctionListId))) entries.push_back(row.empty() ? Text() : row[0]);
    return entries;
  }

  static PageOpenRedirect* redirect_;
  static FakeLauncher* launcher_;
  static ProgramRun* run_;
  static HWND window_;
};

PageOpenRedirect* TessivarTest::redirect_ = nullptr;
FakeLauncher* TessivarTest::launcher_ = nullptr;
ProgramRun* TessivarTest::run_ = nullptr;
HWND TessivarTest::window_ = nullptr;

TEST_F(TessivarTest, StartsWithHelloSampleAndDataFolder) {
  ASSERT_TRUE(WaitUntil([] { return !launcher_->hellos().empty(); }, 5000));
  EXPECT_EQ(launcher_->hellos()[0],
            "功能初始化｜" + std::to_string(reinterpret_cast<std::intptr_t>(window_)) + "-Tessivar");
  EXPECT_EQ(WindowTitle(window_), "Tessivar");
  EXPECT_EQ(ReadEditorText(Editor()), kSample);
  EXPECT_EQ(kSample.size(), 428u);
  // The folder is created under the name "Data".
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((run_->folder() + L"\\data").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  EXPECT_EQ(std::wstring(found.cFileName), L"Data");
  EXPECT_TRUE(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(TessivarTest, LoadingTheSampleListsItsFunctionsAndFillsTheCallBox) {
  LoadCleanly(kSample);
  const std::vector<Text> entries = FunctionEntries();
  const std::set<Text> expected{"MyObj(参,参,参)", "pickall()", "OX(参,参,参)", "OXOX(参,参,参)"};
  EXPECT_EQ(std::set<Text>(entries.begin(), entries.end()), expected);
  ASSERT_EQ(entries.size(), 4u);
  const Text log = Log();
  EXPECT_NE(log.find("-->    4....\r\n"), Text::npos) << log;
  for (const Text& entry : entries) {
    const Text name = entry.substr(0, entry.find('('));
    EXPECT_NE(log.find("-->正在输方法名:" + name + "\r\n"), Text::npos) << name;
  }
  // The first entry is current: its definition is selected and its call is
  // in the call box with empty string arguments.
  const Text first = entries[0].substr(0, entries[0].find('('));
  Text call = entries[0];
  for (size_t at = call.find("参"); at != Text::npos; at = call.find("参")) call.replace(at, 2, "\"\"");
  EXPECT_EQ(GetControlText(window_, kCallBoxId), call);
  const size_t definition = kSample.find("function " + first);
  EXPECT_EQ(static_cast<size_t>(EditorSend(kSciGetSelectionStart)), definition);
  EXPECT_EQ(static_cast<size_t>(EditorSend(kSciGetSelectionEnd)), definition + 9 + first.size());

  // The screenshot a person looks at: the coloured editor, the filled list.
  PumpFor(500);
  const Image shot = CaptureWindow(window_);
  ASSERT_FALSE(shot.empty());
  shot.SaveBmp(ScreenshotDir() + L"\\tessivar_loaded.bmp");
  EXPECT_EQ(shot.width, 720);
  EXPECT_EQ(shot.height, 520);
  EXPECT_GT(shot.ShareOf(Rgb(0, 0, 255), 40), 0.0) << "keywords blue";
  EXPECT_GT(shot.ShareOf(Rgb(0, 126, 0), 40), 0.0) << "comments green";
  EXPECT_GT(shot.DistinctColours(), 10u);
}

TEST_F(TessivarTest, SyntaxErrorIsLoggedAndItsLineSelected) {
  Load("var a = 1;\r\nvar b = 2;\r\nvar c = (;\r\nvar d = 4;");
  const Text log = Log();
  EXPECT_NE(log.find("-->当前代码:发生错误，正在输出错误..."), Text::npos) << log;
  EXPECT_NE(log.find("-->         1.发生错误："), Text::npos) << log;
  EXPECT_NE(log.find("-->         2.错误描述："), Text::npos) << log;
  EXPECT_NE(log.find("-->         3.错误位置：3行"), Text::npos) << log;
  EXPECT_NE(log.find("-->         4.错误代码：var c = (;\r\n"), Text::npos) << log;
  EXPECT_EQ(EditorSend(kSciGetSelectionStart), EditorSend(kSciPositionFromLine, 2));
  EXPECT_EQ(EditorSend(kSciGetSelectionEnd), EditorSend(kSciGetLineEndPosition, 2));
  // A failed load keeps the list of the last clean one.
  EXPECT_EQ(FunctionEntries().size(), 4u);
}

TEST_F(TessivarTest, UndefinedWindowAndNavigatorGetTheirFixOnceAndLoad) {
  const Text code = "navigator.appName = 'x';\r\nwindow.title = 'y';\r\nfunction w(){ return window.title; }";
  LoadCleanly(code);
  EXPECT_EQ(ReadEditorText(Editor()), "window={};navigator={};" + code);
  EXPECT_EQ(FunctionEntries(), std::vector<Text>{"w()"});
  EXPECT_EQ(GetControlText(window_, kCallBoxId), "w()");
}

TEST_F(TessivarTest, RunningCallsShowsKindAndValueOfOneEvaluation) {
  LoadCleanly(kSample);
  Run("OXOX(\"a\",1,\"b\")");
  EXPECT_NE(Log().find("-->返回类型：文本型\r\n"), Text::npos) << Log();
  EXPECT_TRUE(LogEndsWith("-->计算结果：a1b")) << Log();
  // The function's own name among the arguments changes nothing.
  Run("OXOX(\"OXOX\",1,\"b\")");
  EXPECT_TRUE(LogEndsWith("-->计算结果：OXOX1b")) << Log();

  // A counter shows its side effect once per run.
  LoadCleanly("var n = 0;\r\nfunction tick(){ n = n + 1; return n; }");
  Run("tick()");
  EXPECT_NE(Log().find("-->返回类型：数值型"), Text::npos) << Log();
  EXPECT_TRUE(LogEndsWith("-->计算结果：1")) << Log();
  Run("tick()");
  EXPECT_TRUE(LogEndsWith("-->计算结果：2")) << Log();

  // A name the code does not define is an error report.
  Run("nothere(1)");
  EXPECT_NE(Log().find("-->发生错误：错误号="), Text::npos) << Log();
  EXPECT_NE(Log().find("-->错误描述：："), Text::npos) << Log();
}

TEST_F(TessivarTest, FalseResultAsksTheQuestionAndNoEndsTheRun) {
  LoadCleanly("function no(){ return false; }");
  ASSERT_TRUE(SetControlText(window_, kCallBoxId, "no()"));
  SetControlText(window_, kLogId, "");
  ASSERT_TRUE(ClickControl(window_, kRunId));
  HWND question = WaitForWindowByTitle("JS逻辑", 10000, run_->pid());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(GetWindow(question, GW_OWNER), window_);
  EXPECT_NE(FindControlByText(question, "是否进行处理假模式计算？"), nullptr);
  // The run is in progress while the question waits.
  EXPECT_TRUE(ButtonsEnabled(false));
  const Text log = Log();
  EXPECT_NE(log.find("-->返回类型：逻辑型（布尔值）"), Text::npos) << log;
  EXPECT_NE(log.find("-->计算结果：假【"), Text::npos) << log;
  ASSERT_TRUE(PostMessageW(question, WM_COMMAND, IDNO, 0));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question) && ButtonsEnabled(true); }, 5000));
  PumpFor(200);
  EXPECT_EQ(Log(), log) << "No adds nothing";
}

TEST_F(TessivarTest, YesRewritesWindowAssignmentsReloadsAndRunsAgain) {
  const Text code = "window={};\r\nwindow.Hex = function(){ return 1; };\r\nfunction no(){ return false; }";
  LoadCleanly(code);
  ASSERT_TRUE(SetControlText(window_, kCallBoxId, "no()"));
  SetControlText(window_, kLogId, "");
  ASSERT_TRUE(ClickControl(window_, kRunId));
  HWND question = WaitForWindowByTitle("JS逻辑", 10000, run_->pid());
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(PostMessageW(question, WM_COMMAND, IDYES, 0));
  // The rewrite, a new load and the same call again, which asks again.
  HWND again = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    again = WaitForWindowByTitle("JS逻辑", 100, run_->pid());
    return again != nullptr && again != question && !IsWindow(question);
  }, 10000));
  EXPECT_EQ(ReadEditorText(Editor()),
            "window={};\r\nHex=window.Hex = function(){ return 1; };\r\nfunction no(){ return false; }");
  EXPECT_NE(Log().find("-->当前代码:加载成功"), Text::npos) << Log();
  ASSERT_TRUE(PostMessageW(again, WM_COMMAND, IDNO, 0));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(again) && ButtonsEnabled(true); }, 5000));
}

TEST_F(TessivarTest, EmptyBoxesShowTheirMessages) {
  ASSERT_TRUE(SetControlText(window_, kCallBoxId, ""));
  ASSERT_TRUE(ClickControl(window_, kRunId));
  ExpectInfoBox("抱歉，请先您选择一个函数在运行！");

  ASSERT_TRUE(SetEditorText(Editor(), ""));
  SetControlText(window_, kLogId, "");
  ASSERT_TRUE(ClickAndWait(Control(kLoadId)));
  PumpFor(200);
  EXPECT_EQ(Log(), "") << "an empty editor loads nothing";
  ASSERT_TRUE(ClickControl(window_, kBeautifyId));
  ExpectInfoBox("抱歉，请您输入代码在进行格式化！");
  ASSERT_TRUE(ClickControl(window_, kPackId));
  ExpectInfoBox("抱歉，请您输入您需要调试的JSON代码");
}

TEST_F(TessivarTest, BeautifyAndMinifyRewriteTheCodeOnAWorker) {
  ASSERT_TRUE(SetEditorText(Editor(), "function f(a){var b=a+1;return b;}"));
  SetControlText(window_, kLogId, "");
  ASSERT_TRUE(ClickControl(window_, kBeautifyId));
  // A worker this small ends within milliseconds, between two looks at the
  // buttons: that they stay disabled while a worker runs is checked with one
  // that never ends (TessivarStuckWorkerTest).
  ASSERT_TRUE(WaitUntil([&] { return LogEndsWith("-->代码格式化成功！") && ButtonsEnabled(true); }, 20000)) << Log();
  EXPECT_EQ(Log(), "\r\n-->正在格式化JS代码...\r\n-->代码格式化成功！");
  EXPECT_EQ(ReadEditorText(Editor()), "function f(a) {\n    var b = a + 1;\n    return b;\n}");

  ASSERT_TRUE(SetEditorText(Editor(), "// lead\r\nvar  a = 1 ;\r\nfunction f ( x ) {\r\n  return x + a ;\r\n}"));
  ASSERT_TRUE(ClickAndWaitForLog(kMinifyId, "-->压缩格式化代码成功！")) << Log();
  EXPECT_EQ(ReadEditorText(Editor()), "\nvar a=1;function f(x){return x+a;}");

  // A minifier error leaves the text and says so.
  const Text broken = "var s = \"abc;\r\nvar t = 1;";
  ASSERT_TRUE(SetEditorText(Editor(), broken));
  SetControlText(window_, kLogId, "");
  ASSERT_TRUE(ClickControl(window_, kMinifyId));
  // JSMin's own words, its offending character being the line end.
  const Text failed = "-->压缩代码失败：Error: unterminated string literal: \n";
  ASSERT_TRUE(WaitUntil([&] { return LogEndsWith(failed) && ButtonsEnabled(true); }, 20000)) << Log();
  EXPECT_EQ(Log().find("成功"), Text::npos) << Log();
  EXPECT_EQ(ReadEditorText(Editor()), broken);
}

TEST_F(TessivarTest, ThousandsOfFunctionsLoadInOneBatchWhileTheWindowAnswers) {
  constexpr int kCount = 2000;
  Text code;
  auto FunctionName = [](int i) { return Text("g").append(std::to_string(i)); };
  for (int i = 0; i < kCount; ++i) code += "function " + FunctionName(i) + "(a,b){return a+b;}\r\n";
  ASSERT_TRUE(SetEditorText(Editor(), code));
  SetControlText(window_, kLogId, "");
  HWND list = Control(kFunctionListId);
  AnswerProbe probe(window_, 1, 10000);
  ASSERT_TRUE(ClickControl(window_, kLoadId));
  ASSERT_TRUE(WaitUntil([&] { return ListView_GetItemCount(list) == kCount && ButtonsEnabled(true); }, 60000));
  probe.Stop();
  // Generous: the machine is shared; a load a function at a time stops
  // answering for a minute.
  EXPECT_LT(probe.LongestMs(0), 3000.0);
  const Text log = ReadLongText(Control(kLogId));
  const std::string tail = "-->方法名排列成功！\r\n-->---------------------------------------------<--\r\n-->当前代码:加载成功";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  // Every function listed once, and one log line per entry in the list's
  // order (the control's order, not necessarily the code's).
  const std::vector<Text> entries = FunctionEntries();
  ASSERT_EQ(entries.size(), static_cast<size_t>(kCount));
  std::set<Text> expected;
  for (int i = 0; i < kCount; ++i) expected.insert(FunctionName(i) + "(参,参)");
  EXPECT_EQ(std::set<Text>(entries.begin(), entries.end()), expected);
  size_t at = 0;
  for (const Text& entry : entries) {
    at = log.find("\r\n-->正在输方法名:" + entry.substr(0, entry.find('(')) + "\r\n", at);
    ASSERT_NE(at, Text::npos) << entry;
  }
  Text call = entries[0];
  for (size_t p = call.find("参"); p != Text::npos; p = call.find("参")) call.replace(p, 2, "\"\"");
  EXPECT_EQ(GetControlText(window_, kCallBoxId), call);
}

// A bundle as build tools write it: megabytes of script on one line, with
// GBK text. The editor keeps it byte for byte through the caret's jump to
// its end, a character typed there and its undo, and the window keeps
// answering. A bundle of Chinese strings keeps its bytes through typing in
// its middle and at its end, Ctrl+Z and Ctrl+Y, and its characters stand
// where a layout of the whole line in one pass puts them.
TEST_F(TessivarTest, AOneLineScriptOfMegabytesKeepsItsBytesThroughEdits) {
  Text code;
  for (int i = 0; code.size() < 3 * 1000 * 1000; ++i) {
    const std::string n = std::to_string(i);
    code += "var v" + n + "={name:\"项目" + n + "\",run:function(a,b){return a*" + n + "+b;}};";
  }
  CheckEditsAtTheEnd(window_, Editor(), code, 10000);
  Text chinese;
  for (int i = 0; chinese.size() < 2 * 1000 * 1000; ++i) {
    const std::string n = std::to_string(i);
    chinese += "var v" + n + "={name:\"" + ChinesePhrase(i, 6) + "\",note:\"" + ChinesePhrase(i + 1, 10) + "\"};";
  }
  CheckEditsPlaceAsOnePass(window_, Editor(), chinese, 10000);
  ASSERT_TRUE(run_->IsRunning());
}

// The list keeps no entry of an earlier load, whether it shrinks by a few
// entries or by thousands, and a load of the same code makes its first
// entry current afresh.
TEST_F(TessivarTest, EachLoadListsOnlyItsOwnFunctions) {
  const struct {
    Text code;
    std::set<Text> entries;
  } loads[] = {
      {"function a1(x){}\r\nfunction a2(){}\r\nfunction a3(x,y){}", {"a1(参)", "a2()", "a3(参,参)"}},
      {"function b1(){}", {"b1()"}},
      {"function b1(){}", {"b1()"}},
      {"var nothing = 1;", {}},
  };
  for (const auto& load : loads) {
    ASSERT_TRUE(SetControlText(window_, kCallBoxId, "left over"));
    LoadCleanly(load.code);
    const std::vector<Text> entries = FunctionEntries();
    EXPECT_EQ(std::set<Text>(entries.begin(), entries.end()), load.entries) << load.code;
    EXPECT_EQ(entries.size(), load.entries.size()) << load.code;
    if (!entries.empty()) {
      EXPECT_NE(GetControlText(window_, kCallBoxId), "left over") << load.code;
    }
  }
}

TEST_F(TessivarTest, PackThenUnpackGivesBackTheCode) {
  const Text cases[] = {
      kSample,
      "var s = 'a\\\\b'; // the rest stays code\r\nfunction evaluate(x){ return x + s; }\r\nevaluate('c');",
  };
  for (const Text& code : cases) {
    ASSERT_TRUE(SetEditorText(Editor(), code));
    ASSERT_TRUE(ClickAndWaitForLog(kPackId, "代码加密成功")) << Log();
    const Text packed = ReadEditorText(Editor());
    EXPECT_EQ(packed.rfind("eval(function(p,a,c,k,e,d)", 0), 0u) << packed;
    EXPECT_EQ(packed.find_first_of("\r\n"), Text::npos) << packed;
    ASSERT_TRUE(ClickAndWaitForLog(kUnpackId, "代码解密成功 注：变量名称无法还原")) << Log();
    EXPECT_EQ(ReadEditorText(Editor()), code);
  }
}

TEST_F(TessivarTest, BrowserRunWritesTheArchiveAndThePageAndOpensIt) {
  const std::wstring archive = run_->folder() + L"\\文件.zip";
  const std::wstring page = run_->folder() + L"\\data\\JS.html";
  ASSERT_TRUE(redirect_->ok());
  ASSERT_TRUE(SetEditorText(Editor(), kSample));
  ASSERT_TRUE(SetControlText(window_, kCallBoxId, ""));
  ASSERT_TRUE(ClickControl(window_, kBrowserRunId));
  ExpectInfoBox("抱歉，请先您选择一个函数在运行！");
  ASSERT_TRUE(FileExists(archive));
  EXPECT_FALSE(FileExists(page));
  std::vector<std::string> names;
  for (const ZipEntry& entry : ZipEntries(ReadFileBytes(archive))) {
    names.push_back(entry.name);
    if (entry.name.back() != '/') {
      EXPECT_EQ(entry.method, 8u) << entry.name << " is deflated";
    }
  }
  EXPECT_EQ(names.size(), 19u);
  for (const char* name : {"bootstrap/", "bootstrap/dist/fonts/", "bootstrap/dist/css/bootstrap.min.css",
                           "bootstrap/dist/fonts/glyphicons-halflings-regular.woff", "bootstrap/dist/js/npm.js",
                           "bootstrap/logo.jpg"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }

  ASSERT_TRUE(SetControlText(window_, kCallBoxId, "OXOX(\"a\",1,\"b\")"));
  ASSERT_TRUE(ClickControl(window_, kBrowserRunId));
  const std::wstring opened = page + L".opened";
  ASSERT_TRUE(WaitUntil([&] { return FileExists(opened); }, 15000)) << "the page was not opened";
  const std::string html = ReadFileBytes(page);
  EXPECT_NE(html.find("charset=gb2312"), std::string::npos);
  EXPECT_NE(html.find("用css美化表格边框"), std::string::npos);
  EXPECT_NE(html.find(kSample), std::string::npos);
  EXPECT_NE(html.find("\nvar content =OXOX(\"a\",1,\"b\");"), std::string::npos);
  EXPECT_EQ(html.find("{JSON代码}"), std::string::npos);
  EXPECT_EQ(html.find("://"), std::string::npos) << "no outside address";
  const std::string record = ReadFileBytes(opened);
  const std::wstring command(reinterpret_cast<const wchar_t*>(record.data()), record.size() / sizeof(wchar_t));
  EXPECT_NE(command.find(L"JS.html"), std::wstring::npos);
}

// Last: the heartbeat kept the tool alive through every case; it ends
// within about two ticks after the launcher's window goes.
TEST_F(TessivarTest, HeartbeatKeepsItAliveAndItEndsAfterTheLauncher) {
  EXPECT_GE(launcher_->heartbeats(), 2u);
  const size_t before = launcher_->heartbeats();
  PumpFor(2200);
  EXPECT_GE(launcher_->heartbeats(), before + 1);
  launcher_->Close();
  DWORD exitCode = 1;
  ASSERT_TRUE(run_->WaitForExit(2500, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

// A script that never ends, in a run of its own: its worker spins for good.
// The transform is given up after the limit (shortened here), the buttons
// come back and work, and closing the window ends the program at once with
// a worker given up and another one still awaited.
TEST(TessivarStuckWorkerTest, NeverEndingTransformIsGivenUpAndCloseEndsTheProgram) {
  FakeLauncher launcher;
  StartOptions options;
  options.exe = PluginDir() + L"\\Tessivar.exe";
  auto run = ProgramRun::Start(options);
  ASSERT_NE(run, nullptr);
  HWND window = run->WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  auto buttonsEnabled = [&](bool enabled) {
    for (int id : kBusyButtons) {
      if ((IsWindowEnabled(FindControl(window, id)) != FALSE) != enabled) return false;
    }
    return true;
  };
  HWND log = FindControl(window, kLogId);
  auto logEndsWith = [&](const Text& tail) {
    const Text text = ReadLongText(log);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  };
  DWORD_PTR previous = 0;
  ASSERT_TRUE(SendMessageTimeoutW(window, kSetTransformLimitMessage, 2000, 0, SMTO_NORMAL, 5000, &previous));
  EXPECT_EQ(previous, 30000u) << "the limit a user gets";

  ASSERT_TRUE(SetEditorText(FindControl(window, kEditorId), "while(1){}"));
  ASSERT_TRUE(ClickControl(window, kUnpackId));
  ASSERT_TRUE(WaitUntil([&] { return buttonsEnabled(false); }, 5000));
  PumpFor(1000);
  EXPECT_TRUE(buttonsEnabled(false)) << "awaited until the limit";
  ASSERT_TRUE(WaitUntil([&] { return logEndsWith("代码解密失败：脚本运行超过2秒仍未结束，已放弃") && buttonsEnabled(true); },
                        15000))
      << ReadLongText(log);
  EXPECT_EQ(ReadEditorText(FindControl(window, kEditorId)), "while(1){}");

  // The buttons work again while the given-up worker spins on.
  ASSERT_TRUE(SetEditorText(FindControl(window, kEditorId), "function f(a){return a;}"));
  ASSERT_TRUE(ClickControl(window, kBeautifyId));
  ASSERT_TRUE(WaitUntil([&] { return logEndsWith("-->代码格式化成功！") && buttonsEnabled(true); }, 20000))
      << ReadLongText(log);
  EXPECT_EQ(ReadEditorText(FindControl(window, kEditorId)), "function f(a) {\n    return a;\n}");

  // A second never-ending transform, still awaited, when the window closes.
  ASSERT_TRUE(SetEditorText(FindControl(window, kEditorId), "while(1){}"));
  ASSERT_TRUE(ClickControl(window, kUnpackId));
  ASSERT_TRUE(WaitUntil([&] { return buttonsEnabled(false); }, 5000));
  ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
  DWORD exitCode = 1;
  ASSERT_TRUE(run->WaitForExit(5000, &exitCode)) << "closing the window ends the program";
  EXPECT_EQ(exitCode, 0u);
}

}  // namespace
}  // namespace corvala::harness
