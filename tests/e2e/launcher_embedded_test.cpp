// The tools inside the launcher, driven by a user's hand: each real tool
// started from the page and embedded in the panel, its buttons clicked with
// mouse input given to the system (so the tool and the launcher share the
// input as they do for a user), and the launcher's close button clicked the
// same way at the end. Then tools that stop answering while they hold the
// activation or the focus: the launcher keeps taking clicks and its close
// ends it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/harness.h"
#include "tests/harness/http_test_server.h"
#include "tests/harness/key_input.h"
#include "tests/harness/launcher_run.h"
#include "tests/harness/mouse_input.h"
#include "tests/harness/process_freeze.h"

namespace corvala::harness {
namespace {

// Control ids of the tools, in the order of their tables.
namespace tessivar {
constexpr int kLoad = 1001;
constexpr int kRun = 1002;
constexpr int kBeautify = 1005;
constexpr int kEditor = 1010;
constexpr int kCallBox = 1012;
constexpr int kLog = 1013;
}  // namespace tessivar
namespace olmbrick {
constexpr int kEditor = 1002;
constexpr int kTree = 1003;
constexpr int kParse = 1006;
}  // namespace olmbrick
namespace dravesh {
constexpr int kUrl = 1004;
constexpr int kSubmit = 1005;
constexpr int kBody = 1011;
constexpr int kReply = 1040;
}  // namespace dravesh
namespace pallomir {
constexpr int kPattern = 1002;
constexpr int kMatch = 1004;
constexpr int kGlobal = 1006;
constexpr int kSource = 1019;
constexpr int kList = 1020;
}  // namespace pallomir
namespace vintrell {
constexpr int kInput = 1001;
constexpr int kToolbar = 1002;
constexpr int kOutput = 1003;
}  // namespace vintrell
namespace quenmoor {
constexpr int kTree = 1005;
}  // namespace quenmoor

// The stub's request to take the focus and then not answer (wParam ms).
constexpr UINT kStubHangNow = WM_APP + 2;

// A window of the tool, for a real click: it must be there and visible.
HWND Part(HWND tool, int id) {
  HWND control = FindControl(tool, id);
  EXPECT_NE(control, nullptr) << "control " << id;
  return control;
}

bool TextEndsWith(const Text& text, const Text& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The pop-up menu a tool of process `pid` shows; 0 when none appeared.
HWND WaitForMenuOf(DWORD pid) {
  HWND menu = nullptr;
  WaitUntil([&] {
    for (HWND w : TopWindowsOfProcess(pid)) {
      if (WindowClass(w) == "#32768" && IsWindowVisible(w)) menu = w;
    }
    return menu != nullptr;
  }, 5000);
  return menu;
}

// Clicks the first item of a pop-up menu that just opened.
void ClickFirstMenuItem(DWORD pid) {
  HWND menu = WaitForMenuOf(pid);
  ASSERT_NE(menu, nullptr) << "the menu opens";
  // The first item's text row, below the menu's frame.
  ASSERT_TRUE(MouseClick(menu, 30, 10));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 5000)) << "the menu closes";
}

struct ToolCase {
  const wchar_t* file;
  int entryY;
  Text caption;  // of the embedded window
  // Clicks through the tool; `tool` is its embedded window.
  std::function<void(HWND tool, HttpTestServer& server)> use;
};

void UseTessivar(HWND tool, HttpTestServer&) {
  using namespace tessivar;
  const auto log = [&] { return GetControlText(tool, kLog); };
  // The sample the tool starts with.
  ASSERT_TRUE(MouseClickCentre(Part(tool, kLoad)));
  ASSERT_TRUE(WaitUntil([&] { return TextEndsWith(log(), "-->当前代码:加载成功"); }, 30000)) << log();
  ASSERT_TRUE(Answers(tool, 5000)) << "after 加载代码";

  ASSERT_TRUE(SetControlText(tool, kCallBox, "OXOX(\"a\",1,\"b\")"));
  ASSERT_TRUE(MouseClickCentre(Part(tool, kRun)));
  ASSERT_TRUE(WaitUntil([&] { return log().find("-->计算结果：a1b") != Text::npos; }, 30000)) << log();
  ASSERT_TRUE(Answers(tool, 5000)) << "after 运行代码";

  ASSERT_TRUE(SetEditorText(Part(tool, kEditor), "function f(a){return a;}"));
  ASSERT_TRUE(MouseClickCentre(Part(tool, kBeautify)));
  EXPECT_TRUE(WaitUntil([&] { return ReadEditorText(FindControl(tool, kEditor)).find("\n") != std::string::npos; },
                        30000));
  EXPECT_TRUE(WaitUntil([&] { return TextEndsWith(log(), "-->代码格式化成功！"); }, 30000)) << log();
  ASSERT_TRUE(Answers(tool, 5000)) << "after 美化代码";
}

void UseOlmbrick(HWND tool, HttpTestServer&) {
  using namespace olmbrick;
  ASSERT_TRUE(SetEditorText(Part(tool, kEditor), "{\"a\":1,\"b\":[1,2]}"));
  ASSERT_TRUE(MouseClickCentre(Part(tool, kParse)));
  HWND tree = Part(tool, kTree);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(tree, TVM_GETCOUNT, 0, 0) >= 3; }, 30000));
  ASSERT_TRUE(Answers(tool, 5000)) << "after 解析到树";
}

void UseDravesh(HWND tool, HttpTestServer& server) {
  using namespace dravesh;
  ASSERT_TRUE(SetControlText(tool, kUrl, server.Url(test_paths::kText)));
  server.ClearRequests();
  ASSERT_TRUE(MouseClickCentre(Part(tool, kSubmit)));
  EXPECT_TRUE(WaitUntil([&] { return ReadEditorText(FindControl(tool, kReply)) == "hello"; }, 30000))
      << ReadEditorText(FindControl(tool, kReply));
  EXPECT_EQ(server.Requests().size(), 1u);
  ASSERT_TRUE(Answers(tool, 5000)) << "after 提交数据";
}

void UsePallomir(HWND tool, HttpTestServer&) {
  using namespace pallomir;
  ASSERT_TRUE(SetControlText(tool, kPattern, "(ab)(\\d)"));
  // More rows than the list shows, so that it can scroll.
  std::string source;
  for (int i = 0; i < 300; ++i) source += "ab" + std::to_string(i % 10) + "\r\n";
  ASSERT_TRUE(SetControlText(tool, kSource, source));
  ASSERT_EQ(SendMessageW(Part(tool, kGlobal), BM_GETCHECK, 0, 0), BST_CHECKED) << "全局 is on from the start";
  ASSERT_TRUE(MouseClickCentre(Part(tool, kMatch)));
  HWND list = Part(tool, kList);
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 300; }, 30000))
      << SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  ASSERT_TRUE(Answers(tool, 5000)) << "after 匹配";
  // A click on a row gives the list the focus, and the wheel over it
  // scrolls it.
  ASSERT_TRUE(MouseClick(list, 40, 30));
  ASSERT_TRUE(Answers(tool, 5000)) << "after a click on a row";
  ASSERT_TRUE(MouseWheel(list, -3));
  EXPECT_TRUE(WaitUntil([&] { return SendMessageW(list, LVM_GETTOPINDEX, 0, 0) > 0; }, 10000));
  ASSERT_TRUE(Answers(tool, 5000)) << "after the wheel over the list";
}

void UseVintrell(HWND tool, HttpTestServer&) {
  using namespace vintrell;
  ASSERT_TRUE(SetControlText(tool, kInput, "a b"));
  ASSERT_TRUE(SetControlText(tool, kOutput, ""));
  // The first toolbar button opens the first menu; its first item encodes
  // the input as a URL in GBK.
  HWND bar = GetWindow(Part(tool, kToolbar), GW_CHILD);
  ASSERT_NE(bar, nullptr);
  RemoteBuffer place(bar, sizeof(RECT));
  ASSERT_TRUE(place.ok());
  ASSERT_TRUE(SendMessageW(bar, TB_GETITEMRECT, 0, place.lparam()));
  RECT button{};
  ASSERT_TRUE(place.Read(&button, sizeof(button)));
  // The button's own part, left of its drop-down arrow.
  ASSERT_TRUE(MouseClick(bar, button.left + 8, (button.top + button.bottom) / 2));
  ClickFirstMenuItem(ProcessOfWindow(tool));
  EXPECT_TRUE(WaitUntil([&] { return GetControlText(tool, kOutput) == "a%20b"; }, 10000))
      << GetControlText(tool, kOutput);
  ASSERT_TRUE(Answers(tool, 5000)) << "after the first menu item";
}

// A window of this test that appears while Quenmoor runs: its refresh
// must list it.
class MarkerWindow {
 public:
  MarkerWindow() {
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"刷新之后的窗口", WS_POPUP | WS_VISIBLE, 0, 0, 40, 20,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~MarkerWindow() { DestroyWindow(window_); }
  MarkerWindow(const MarkerWindow&) = delete;
  MarkerWindow& operator=(const MarkerWindow&) = delete;

 private:
  HWND window_;
};

bool TreeHoldsText(HWND tree, const Text& part) {
  for (const TreeItemInfo& item : ReadTreeItems(tree)) {
    if (item.text.find(part) != Text::npos) return true;
  }
  return false;
}

void UseQuenmoor(HWND tool, HttpTestServer&) {
  using namespace quenmoor;
  HWND tree = Part(tool, kTree);
  ASSERT_TRUE(WaitUntil([&] { return SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0; }, 30000));
  const Text title = "刷新之后的窗口";
  ASSERT_FALSE(TreeHoldsText(tree, title));
  MarkerWindow marker;
  PumpFor(200);
  // 刷新窗口数, the first item of the tree's menu.
  ASSERT_TRUE(MouseClick(tree, 60, 12, MouseButton::Right));
  ClickFirstMenuItem(ProcessOfWindow(tool));
  EXPECT_TRUE(WaitUntil([&] { return TreeHoldsText(tree, title); }, 30000));
  ASSERT_TRUE(Answers(tool, 5000)) << "after 刷新窗口数";
}

// Clicks the launcher's close button with the mouse; true when the launcher
// ended with 0 within `timeoutMs`, and the time it took in `tookMs`.
bool CloseEndsWithZero(Launcher& launcher, unsigned timeoutMs, double* tookMs = nullptr) {
  const double start = NowMs();
  if (!MouseClickCentre(FindControl(launcher.main(), kLauncherCloseId))) return false;
  DWORD exitCode = 1;
  const bool ended = launcher.run().WaitForExit(timeoutMs, &exitCode);
  if (tookMs) *tookMs = NowMs() - start;
  return ended && exitCode == 0;
}

// Clicks a tool's entry on the page and waits until its window is embedded
// at the panel's corner and answers: that window, or null.
HWND OpenFromPage(Launcher& launcher, int entryY, const Text& caption) {
  launcher.MouseClickEntry(entryY);
  if (!launcher.WaitForEmbedded(caption, 1)) return nullptr;
  const HWND tool = launcher.EmbeddedWindows(caption)[0];
  // The tool's creation ends after its hello; it is at the corner then.
  if (!WaitUntil([&] { return AtCornerOf(tool, launcher.panel()); }, 10000)) return nullptr;
  if (!Answers(tool, 10000)) return nullptr;
  PumpFor(500);
  return tool;
}

TEST(LauncherEmbeddedTools, EveryToolAnswersItsButtonsInThePanelAndTheCloseEndsTheLauncher) {
  HttpTestServer server;
  ASSERT_TRUE(server.Start());
  const ToolCase cases[] = {
      {L"Tessivar.exe", kTessivarY, "Tessivar", &UseTessivar},
      {L"Olmbrick.exe", kOlmbrickY, "", &UseOlmbrick},
      {L"Dravesh.exe", kDraveshY, "Dravesh", &UseDravesh},
      {L"Pallomir.exe", kPallomirY, "Sarnethy", &UsePallomir},
      {L"Vintrell.exe", kVintrellY, "Vintrell", &UseVintrell},
      {L"Quenmoor.exe", kQuenmoorY, "", &UseQuenmoor},
  };
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(FromWide(c.file));
    Launcher launcher(RealTools({c.file}));
    ASSERT_TRUE(launcher.ok());
    ASSERT_TRUE(launcher.WaitForPage());
    const HWND tool = OpenFromPage(launcher, c.entryY, c.caption);
    ASSERT_NE(tool, nullptr) << "the tool is embedded at the panel's corner and answers";
    c.use(tool, server);
    EXPECT_TRUE(Answers(launcher.main())) << "the launcher answers";
    const ProcessEnd toolEnd(ProcessOfWindow(tool));
    ASSERT_TRUE(toolEnd.ok());
    EXPECT_TRUE(CloseEndsWithZero(launcher, 15000)) << "关闭 ends the launcher with 0";
    // With or without a heartbeat: its window went with the launcher's.
    EXPECT_TRUE(toolEnd.Wait(10000)) << "the tool ends after the launcher";
  }
  SetCursorPos(1, 1);
}

// A tool that stops answering right after a request or a click into it, while
// it holds the activation and the focus.
TEST(LauncherEmbeddedTools, AToolThatStopsAnsweringLeavesTheLauncherItsClicksAndItsClose) {
  enum class Hang { OnRequest, OnClickIntoIt };
  for (const Hang hang : {Hang::OnRequest, Hang::OnClickIntoIt}) {
    SCOPED_TRACE(hang == Hang::OnRequest ? "on request" : "on a click into it");
    Launcher launcher;
    ASSERT_TRUE(launcher.ok());
    ASSERT_TRUE(launcher.WaitForPage());
    const auto stub = StartStubTool(L"--caption Dravesh --hang-on-click 60000");
    ASSERT_TRUE(stub);
    ASSERT_TRUE(launcher.WaitForEmbedded("Dravesh", 1));
    const HWND tool = launcher.EmbeddedWindows("Dravesh")[0];
    ASSERT_TRUE(WaitUntil([&] { return AtCornerOf(tool, launcher.panel()); }, 10000));
    if (hang == Hang::OnRequest) {
      PostMessageW(tool, kStubHangNow, 60000, 0);
    } else {
      ASSERT_TRUE(MouseClick(tool, 200, 150));
    }
    ASSERT_TRUE(WaitUntil([&] { return !Answers(tool, 200); }, 5000)) << "the tool stops answering";

    launcher.MouseClickEntry(kComingSoonY);
    HWND box = launcher.WaitForInfoBox();
    ASSERT_NE(box, nullptr) << "a click on the page still acts";
    EXPECT_EQ(GetControlText(box, kInfoBoxTextId), Text("敬请期待"));
    ASSERT_TRUE(MouseClickCentre(FindControl(box, kInfoBoxButtonId)));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000)) << "the notice's button takes the click";

    double took = 0;
    EXPECT_TRUE(CloseEndsWithZero(launcher, 15000, &took)) << "关闭 ends the launcher with 0";
    // Generous for a loaded machine: the launcher's own bound is well under
    // this, and a close that waits for the tool takes its whole minute.
    EXPECT_LT(took, 6000.0);
    EXPECT_FALSE(Answers(tool, 100)) << "the tool was still hung at the close";
  }
  SetCursorPos(1, 1);
}

// A box that held the focus when its tool stopped answering takes the focus
// and the keys again at a click once the tool answers, also after clicks on
// the launcher's page meanwhile moved the focus to the launcher.
TEST(LauncherEmbeddedTools, ABoxThatHadTheFocusBeforeAStopTakesClicksAndKeysAgain) {
  struct BoxCase {
    const wchar_t* file;
    int entryY;
    Text caption;
    int box;
  };
  const BoxCase cases[] = {
      {L"Dravesh.exe", kDraveshY, "Dravesh", dravesh::kBody},
      {L"Pallomir.exe", kPallomirY, "Sarnethy", pallomir::kPattern},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(FromWide(c.file));
    Launcher launcher(RealTools({c.file}));
    ASSERT_TRUE(launcher.ok());
    ASSERT_TRUE(launcher.WaitForPage());
    const HWND tool = OpenFromPage(launcher, c.entryY, c.caption);
    ASSERT_NE(tool, nullptr) << "the tool is embedded at the panel's corner and answers";
    const HWND box = Part(tool, c.box);
    ASSERT_TRUE(SetControlText(tool, c.box, ""));
    ASSERT_TRUE(MouseClickCentre(box));
    ASSERT_TRUE(WaitUntil([&] { return FocusOfThreadOf(tool) == box; }, 5000)) << "the box has the focus";

    {
      ProcessFreeze stopped(ProcessOfWindow(tool));
      ASSERT_TRUE(stopped.ok());
      ASSERT_FALSE(Answers(tool, 200)) << "the tool is stopped";
      launcher.MouseClickEntry(kComingSoonY);
      HWND notice = launcher.WaitForInfoBox();
      ASSERT_NE(notice, nullptr) << "a click on the page acts";
      ASSERT_TRUE(MouseClickCentre(FindControl(notice, kInfoBoxButtonId)));
      ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notice); }, 5000)) << "the notice's button takes the click";
    }
    ASSERT_TRUE(Answers(tool, 5000)) << "the tool answers again";
    // The launcher's watch lets the tool share its input again at its next
    // look.
    PumpFor(500);

    ASSERT_TRUE(MouseClickCentre(box));
    EXPECT_TRUE(WaitUntil([&] { return FocusOfThreadOf(tool) == box; }, 5000)) << "a click gives the box the focus";
    ASSERT_TRUE(TypeKeys("abc"));
    EXPECT_TRUE(WaitUntil([&] { return GetControlText(tool, c.box) == "abc"; }, 5000))
        << GetControlText(tool, c.box);

    // Lines typed past the box's last line: the box scrolls as it takes
    // them, and its tool answers throughout.
    const std::string more = std::string(8, '\n') + Prose(300);
    ASSERT_TRUE(TypeKeys(more));
    Text typed = "abc";
    for (int line = 0; line < 8; ++line) typed += "\r\n";
    typed += Prose(300);
    EXPECT_TRUE(WaitUntil([&] { return !Answers(tool, 2000) || GetControlText(tool, c.box) == typed; }, 30000));
    EXPECT_TRUE(Answers(tool, 2000)) << "the tool answers after the box scrolled";
    EXPECT_EQ(GetControlText(tool, c.box), typed);
    EXPECT_GT(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the box scrolled";
    EXPECT_TRUE(CloseEndsWithZero(launcher, 15000)) << "关闭 ends the launcher with 0";
  }
  SetCursorPos(1, 1);
}

// Whatever a tool's heartbeat, its window in the panel goes with the
// launcher's close, and then the tool ends: also one stopped during the
// close, once it runs again. A tool that said hello while no launcher ran
// was never embedded and runs on by itself.
TEST(LauncherEmbeddedTools, EveryEmbeddedToolEndsAfterTheCloseAndOneNeverEmbeddedRunsOn) {
  const auto alone = StartStubTool(L"--caption Dravesh");
  ASSERT_TRUE(alone);
  ASSERT_NE(alone->WaitForMainWindow(), nullptr);
  Launcher launcher(RealTools({L"Tessivar.exe"}));
  ASSERT_TRUE(launcher.ok());
  ASSERT_TRUE(launcher.WaitForPage());
  // The real Tessivar, stopped during the close.
  launcher.MouseClickEntry(kTessivarY);
  ASSERT_TRUE(launcher.WaitForEmbedded("Tessivar", 1));
  const HWND tessivar = launcher.EmbeddedWindows("Tessivar")[0];
  ASSERT_TRUE(Answers(tessivar, 10000));
  const ProcessEnd tessivarEnd(ProcessOfWindow(tessivar));
  ASSERT_TRUE(tessivarEnd.ok());
  struct StubCase {
    const wchar_t* arguments;
    Text caption;
    bool stoppedAtClose;
  };
  const StubCase cases[] = {
      {L"--caption Vintrell --heartbeat 1000", "Vintrell", true},
      {L"--caption Olmbrick", "Olmbrick", false},
      {L"--caption Quenmoor", "Quenmoor", true},
  };
  std::vector<std::unique_ptr<ProgramRun>> stubs;
  std::vector<std::unique_ptr<ProcessFreeze>> stopped;
  for (const StubCase& c : cases) {
    stubs.push_back(StartStubTool(c.arguments));
    ASSERT_TRUE(stubs.back());
    ASSERT_TRUE(launcher.WaitForEmbedded(c.caption, 1)) << c.caption;
    ASSERT_TRUE(Answers(launcher.EmbeddedWindows(c.caption)[0], 5000));
  }
  EXPECT_TRUE(launcher.EmbeddedWindows("Dravesh").empty()) << "the copy started alone is not embedded";
  PumpFor(500);
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].stoppedAtClose) stopped.push_back(std::make_unique<ProcessFreeze>(stubs[i]->pid()));
  }
  stopped.push_back(std::make_unique<ProcessFreeze>(ProcessOfWindow(tessivar)));
  double took = 0;
  EXPECT_TRUE(CloseEndsWithZero(launcher, 15000, &took)) << "关闭 ends the launcher with 0";
  EXPECT_LT(took, 6000.0);
  // Stopped for longer than a heartbeat's period.
  PumpFor(1500);
  stopped.clear();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].caption);
    DWORD exitCode = 1;
    EXPECT_TRUE(stubs[i]->WaitForExit(10000, &exitCode)) << "the embedded tool ends";
    EXPECT_EQ(exitCode, 0u);
  }
  EXPECT_TRUE(tessivarEnd.Wait(10000)) << "the real Tessivar, stopped during the close, ends";
  EXPECT_TRUE(alone->IsRunning()) << "the tool never embedded runs on";
  SetCursorPos(1, 1);
}

// A tool of another process that has just come into the panel, stopped at
// once: it is then still making its window, right after its hello, and the
// launcher has not looked at it yet.
struct StoppedOnArrival {
  HWND window = nullptr;
  std::unique_ptr<ProcessFreeze> freeze;
  std::unique_ptr<ProcessEnd> end;
};

// Clicks the page entry and stops the tool it starts as soon as its window
// is a child of the panel; `known` holds the processes seen before.
StoppedOnArrival StopOnArrival(Launcher& launcher, int entryY, std::set<DWORD>& known) {
  StoppedOnArrival stopped;
  launcher.MouseClickEntry(entryY);
  const double until = NowMs() + 15000;
  // A tight loop: the tool's creation goes on a moment after its hello.
  while (!stopped.freeze && NowMs() < until) {
    for (HWND child = GetWindow(launcher.panel(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      const DWORD pid = ProcessOfWindow(child);
      if (pid == 0 || pid == launcher.run().pid() || known.count(pid)) continue;
      stopped.freeze = std::make_unique<ProcessFreeze>(pid);
      stopped.window = child;
      stopped.end = std::make_unique<ProcessEnd>(pid);
      known.insert(pid);
      break;
    }
  }
  // The launcher's own list, so that its end also ends a tool left behind.
  launcher.EmbeddedWindows("");
  return stopped;
}

// Every tool stopped right after its hello, before the launcher first looks
// at it, through the launcher's close: its window goes with the panel while
// it is still being made, and once it runs again the tool ends with 0.
TEST(LauncherEmbeddedTools, EveryToolStoppedRightAfterItsHelloEndsWithZeroAfterTheClose) {
  struct Entry {
    const wchar_t* file;
    int entryY;
  };
  const Entry entries[] = {
      {L"Quenmoor.exe", kQuenmoorY}, {L"Olmbrick.exe", kOlmbrickY}, {L"Vintrell.exe", kVintrellY},
      {L"Tessivar.exe", kTessivarY}, {L"Dravesh.exe", kDraveshY},   {L"Pallomir.exe", kPallomirY},
  };
  Launcher launcher(RealTools({L"Quenmoor.exe", L"Olmbrick.exe", L"Vintrell.exe", L"Tessivar.exe",
                               L"Dravesh.exe", L"Pallomir.exe"}));
  ASSERT_TRUE(launcher.ok());
  ASSERT_TRUE(launcher.WaitForPage());
  std::set<DWORD> known;
  std::vector<StoppedOnArrival> tools;
  for (const Entry& e : entries) {
    SCOPED_TRACE(FromWide(e.file));
    tools.push_back(StopOnArrival(launcher, e.entryY, known));
    ASSERT_TRUE(tools.back().freeze && tools.back().freeze->ok()) << "the tool comes into the panel and is stopped";
    ASSERT_TRUE(tools.back().end->ok());
  }
  double took = 0;
  EXPECT_TRUE(CloseEndsWithZero(launcher, 15000, &took)) << "关闭 ends the launcher with 0";
  EXPECT_LT(took, 6000.0);
  PumpFor(3000);
  for (StoppedOnArrival& tool : tools) tool.freeze->Thaw();
  for (size_t i = 0; i < tools.size(); ++i) {
    SCOPED_TRACE(FromWide(entries[i].file));
    DWORD exitCode = 1;
    EXPECT_TRUE(tools[i].end->Wait(10000, &exitCode)) << "the tool ends once it runs again";
    EXPECT_EQ(exitCode, 0u);
  }
  SetCursorPos(1, 1);
}

}  // namespace
}  // namespace corvala::harness
