// The launcher Corvala driven as a user would: started in an empty folder,
// its windows, its navigation page, the tools it starts and embeds, and its
// end. Clicks on the page go to the view's host window as mouse messages, or
// to the system as mouse input where the order the system gives matters.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/harness.h"
#include "tests/harness/launcher_run.h"

namespace corvala::harness {
namespace {

constexpr uint32_t kNavigationBackground = Rgb(0x39, 0x3D, 0x49);

// A file's state as a second start could change it.
struct FileState {
  bool directory = false;
  DWORD attributes = 0;
  ULONGLONG size = 0;
  FILETIME written{};
  bool operator==(const FileState& other) const {
    return directory == other.directory && attributes == other.attributes && size == other.size &&
           CompareFileTime(&written, &other.written) == 0;
  }
};

void ListTree(const std::wstring& folder, const std::wstring& relative, std::map<std::wstring, FileState>& into) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
    FileState state;
    state.directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    state.attributes = found.dwFileAttributes;
    state.size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    state.written = found.ftLastWriteTime;
    into[path] = state;
    if (state.directory) ListTree(folder + L"\\" + name, path, into);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

std::map<std::wstring, FileState> TreeOf(const std::wstring& folder) {
  std::map<std::wstring, FileState> tree;
  ListTree(folder, L"", tree);
  return tree;
}

// Wine adds the archive attribute to every file it writes; the rest must be
// exactly what the launcher set.
DWORD OwnAttributes(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) & ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE);
}

TEST(LauncherFirstRun, LaysOutItsFilesInAnEmptyFolderAndASecondStartChangesNothing) {
  Launcher first;
  ASSERT_TRUE(first.ok());
  const std::wstring folder = first.folder();
  ASSERT_TRUE(first.WaitForPage());

  EXPECT_EQ(OwnAttributes(folder + L"\\wke.dll"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(DirectoryExists(folder + L"\\插件\\Data"));
  EXPECT_EQ(OwnAttributes(folder + L"\\插件\\Data\\css"),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(OwnAttributes(folder + L"\\插件\\Data\\index.html"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  for (const wchar_t* file : {L"code.css", L"jquery-2.1.1.min.js", L"laydate.css", L"layer.css", L"layui.all.js",
                              L"layui.css"}) {
    EXPECT_TRUE(FileExists(folder + L"\\插件\\Data\\css\\" + file)) << file;
  }
  EXPECT_FALSE(FileExists(folder + L"\\插件\\Data\\Data.zip"));
  const auto before = TreeOf(folder);

  ASSERT_TRUE(ClickControl(first.main(), kLauncherCloseId));
  DWORD exitCode = 1;
  ASSERT_TRUE(first.run().WaitForExit(15000, &exitCode));
  EXPECT_EQ(exitCode, 0u);

  Launcher second(first.run().exePath());
  ASSERT_TRUE(second.ok());
  ASSERT_TRUE(second.WaitForPage());
  const auto after = TreeOf(folder);
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [path, state] : before) {
    const auto found = after.find(path);
    ASSERT_NE(found, after.end()) << FromWide(path);
    EXPECT_TRUE(found->second == state) << FromWide(path);
  }
  ASSERT_TRUE(ClickControl(second.main(), kLauncherCloseId));
  EXPECT_TRUE(second.run().WaitForExit(15000));
}

TEST(LauncherWindows, ThePanelAndTheFrameMoveWithTheMainWindow) {
  Launcher launcher;
  ASSERT_TRUE(launcher.ok());
  const auto expectPlaces = [&](int left, int top) {
    const RECT main = RectOf(launcher.main());
    EXPECT_EQ(main.left, left);
    EXPECT_EQ(main.top, top);
    const RECT panel = RectOf(launcher.panel());
    EXPECT_EQ(panel.left, left + 160);
    EXPECT_EQ(panel.top, top + 40);
    EXPECT_EQ(panel.right - panel.left, 720);
    EXPECT_EQ(panel.bottom - panel.top, 520);
    const RECT frame = RectOf(launcher.frame());
    EXPECT_EQ(frame.left, left - 9);
    EXPECT_EQ(frame.top, top - 9);
    EXPECT_EQ(frame.right - frame.left, 898);
    EXPECT_EQ(frame.bottom - frame.top, 608);
  };
  const RECT start = RectOf(launcher.main());
  expectPlaces(start.left, start.top);
  // The panel is the owned window above the main one, on the screen too.
  EXPECT_EQ(GetWindow(launcher.panel(), GW_OWNER), launcher.main());
  ASSERT_TRUE(launcher.WaitForPage());
  const RECT panel = RectOf(launcher.panel());
  const Image shot = CaptureScreenRect(panel);
  EXPECT_LT(shot.ShareOf(kNavigationBackground, 6), 0.01) << "the main window covers the panel";

  SetWindowPos(launcher.main(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(WaitUntil([&] { return RectOf(launcher.panel()).left == 260; }, 5000));
  expectPlaces(100, 100);
}

void MouseInput(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

TEST(LauncherWindows, PressingOnTheTopBarDragsTheLauncher) {
  Launcher launcher;
  ASSERT_TRUE(launcher.ok());
  const RECT start = RectOf(launcher.main());
  // A point of the bar away from its links and buttons.
  const POINT from{start.left + 400, start.top + 20};
  SetCursorPos(from.x, from.y);
  PumpFor(200);
  MouseInput(MOUSEEVENTF_LEFTDOWN);
  PumpFor(300);
  for (int step = 1; step <= 10; ++step) {
    SetCursorPos(from.x + step * 6, from.y + step * 4);
    PumpFor(50);
  }
  MouseInput(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(WaitUntil([&] { return RectOf(launcher.main()).left == start.left + 60; }, 5000));
  const RECT moved = RectOf(launcher.main());
  EXPECT_EQ(moved.left, start.left + 60);
  EXPECT_EQ(moved.top, start.top + 40);
  EXPECT_TRUE(WaitUntil([&] { return RectOf(launcher.panel()).left == moved.left + 160; }, 5000));
  EXPECT_EQ(RectOf(launcher.panel()).top, moved.top + 40);
  EXPECT_EQ(RectOf(launcher.frame()).left, moved.left - 9);
  SetCursorPos(1, 1);
}

TEST(LauncherPage, ShowsTheNavigationPageAndItsNotices) {
  Launcher launcher;
  ASSERT_TRUE(launcher.ok());
  ASSERT_TRUE(launcher.WaitForPage());
  const Image page = CaptureWindow(launcher.view());
  page.SaveBmp(ScreenshotDir() + L"\\launcher_page.bmp");
  CaptureWindow(launcher.frame()).SaveBmp(ScreenshotDir() + L"\\launcher.bmp");
  EXPECT_EQ(page.width, 184);
  EXPECT_EQ(page.height, 520);
  // Three group headers in their own colour, and light entry texts.
  const auto headerAt = [&](int y) { return SameColour(page.At(5, y), Rgb(0x2F, 0x40, 0x56), 6); };
  EXPECT_TRUE(headerAt(15));
  EXPECT_TRUE(headerAt(kToolsHeaderY));
  EXPECT_TRUE(headerAt(361));
  EXPECT_FALSE(headerAt(kContactAuthorY));
  EXPECT_GT(page.ShareOf(Rgb(0xD2, 0xD2, 0xD2), 40), 0.005);
  EXPECT_GT(page.DistinctColours(), 20u);
  // layui's navigation module ran. Its decorations sit at the view's right
  // edge, under the tool panel (which starts 160 pixels in), so the panel
  // steps aside while a hover over a header repaints the whole view: an
  // upward arrow at the right of each open group's header (tip at x 168,
  // base five rows lower) and the green bar at the hovered header's left.
  const auto white = [](uint32_t pixel) { return SameColour(pixel, Rgb(0xFF, 0xFF, 0xFF), 40); };
  const uint32_t kBar = Rgb(0x00, 0x96, 0x88);
  ShowWindow(launcher.panel(), SW_HIDE);
  PostMessageW(launcher.view(), WM_MOUSEMOVE, 0, MAKELPARAM(kEntryX, kToolsHeaderY));
  Image hovered;
  EXPECT_TRUE(WaitUntil([&] {
    hovered = CaptureWindow(launcher.view());
    return SameColour(hovered.At(2, kToolsHeaderY), kBar, 10) && white(hovered.At(168, 12));
  }, 5000));
  hovered.SaveBmp(ScreenshotDir() + L"\\launcher_page_hover.bmp");
  ShowWindow(launcher.panel(), SW_SHOWNA);
  for (int top : {0, 160, 346}) {
    EXPECT_TRUE(white(hovered.At(168, top + 12))) << top;
    EXPECT_TRUE(white(hovered.At(165, top + 16))) << top;
    EXPECT_FALSE(white(hovered.At(164, top + 12))) << top;
  }
  EXPECT_FALSE(SameColour(hovered.At(2, 15), kBar, 10));  // only the hovered header has it
  EXPECT_FALSE(SameColour(hovered.At(8, kToolsHeaderY), kBar, 10));

  struct Notice {
    int y;
    const char* text;
  };
  const Notice notices[] = {
      {kContactAuthorY, "Brisvane工作室"},
      {kQqGroupY, "敬请期待"},
      {kFeedbackY, "正在努力中···"},
      {kComingSoonY, "敬请期待"},
  };
  for (const Notice& notice : notices) {
    launcher.ClickEntry(notice.y);
    HWND box = launcher.WaitForInfoBox();
    ASSERT_NE(box, nullptr) << notice.text;
    EXPECT_EQ(GetControlText(box, kInfoBoxTextId), Text(notice.text));
    EXPECT_EQ(GetControlText(box, kInfoBoxButtonId), Text("确定"));
    launcher.CloseInfoBox(box);
    // Once: layui's handler took the click and the page's own stayed quiet.
    EXPECT_EQ(launcher.WaitForInfoBox(500), nullptr) << notice.text;
  }
  // A group header reaches nothing in the launcher.
  launcher.ClickEntry(kToolsHeaderY);
  PumpFor(1000);
  EXPECT_EQ(TopWindowsOfProcess(launcher.run().pid()).size(), 3u);
}

TEST(LauncherTools, AToolStartsEmbedsAndIsRaisedInsteadOfStartedAgain) {
  Launcher launcher(StubTools({L"Dravesh.exe"}));
  ASSERT_TRUE(launcher.ok());
  ASSERT_TRUE(launcher.WaitForPage());
  launcher.ClickEntry(kDraveshY);
  ASSERT_TRUE(launcher.WaitForEmbedded("Dravesh", 1));
  HWND tool = launcher.EmbeddedWindows("Dravesh")[0];
  EXPECT_EQ(GetAncestor(tool, GA_PARENT), launcher.panel());
  const RECT panel = RectOf(launcher.panel());
  // The tool's own creation goes on after its hello; it ends at the corner.
  WaitUntil([&] { return RectOf(tool).left == panel.left && RectOf(tool).top == panel.top; }, 3000);
  PumpFor(500);
  const RECT place = RectOf(tool);
  EXPECT_EQ(place.left, panel.left);
  EXPECT_EQ(place.top, panel.top);
  // The stub's own size.
  EXPECT_EQ(place.right - place.left, 400);
  EXPECT_EQ(place.bottom - place.top, 300);

  launcher.ClickEntry(kDraveshY);
  PumpFor(3000);
  EXPECT_EQ(launcher.EmbeddedWindows("Dravesh").size(), 1u);
  EXPECT_TRUE(IsWindow(tool));
}

TEST(LauncherTools, ToolsWhoseCaptionDiffersFromTheirEntryStartAgainAtEveryClick) {
  Launcher launcher(StubTools({L"Pallomir.exe", L"Olmbrick.exe"}));
  ASSERT_TRUE(launcher.ok());
  ASSERT_TRUE(launcher.WaitForPage());
  launcher.ClickEntry(kPallomirY);
  ASSERT_TRUE(launcher.WaitForEmbedded("Sarnethy", 1));
  launcher.ClickEntry(kPallomirY);
  EXPECT_TRUE(launcher.WaitForEmbedded("Sarnethy", 2));
  launcher.ClickEntry(kOlmbrickY);
  ASSERT_TRUE(launcher.WaitForEmbedded("", 1));
  launcher.ClickEntry(kOlmbrickY);
  EXPECT_TRUE(launcher.WaitForEmbedded("", 2));
}

TEST(LauncherReentry, ToolsThatHangOrSayHelloDuringAMoveLeaveTheLauncherResponsiveAndEachEmbeddedOnce) {
  Launcher launcher(StubTools({L"Vintrell.exe"}));
  ASSERT_TRUE(launcher.ok());
  ASSERT_TRUE(launcher.WaitForPage());
  const auto expectResponsive = [&](const char* when) {
    EXPECT_TRUE(Answers(launcher.main())) << when;
    EXPECT_TRUE(Answers(launcher.panel())) << when;
  };

  // The first tool is embedded, does not answer for longer than a creation
  // takes on a quiet machine, then leaves the panel's corner and does not
  // answer while the launcher settles it back there.
  constexpr ULONGLONG kHangMs = 4000 + 8000;
  const auto hung = StartStubTool(L"--caption Dravesh --stray-after 4000 --stray-and-hang 8000");
  ASSERT_TRUE(hung);
  ASSERT_TRUE(launcher.WaitForEmbedded("Dravesh", 1));
  const ULONGLONG hungSince = GetTickCount64();
  const HWND hungWindow = launcher.EmbeddedWindows("Dravesh")[0];
  // Meanwhile a second says hello, and a third answers the launcher's moves
  // of its window by saying hello again.
  const auto second = StartStubTool(L"--caption Second");
  const auto third = StartStubTool(L"--caption Third --hello-on-move 3");
  ASSERT_TRUE(second && third);
  EXPECT_TRUE(launcher.WaitForEmbedded("Second", 1));
  EXPECT_TRUE(launcher.WaitForEmbedded("Third", 1));
  expectResponsive("while the first tool does not answer");
  // A click on a page entry still starts a tool, which is embedded at once,
  // although the focus was in the window that does not answer; one on the
  // entry of that tool raises it without waiting for it.
  launcher.ClickEntry(kVintrellY);
  PumpFor(500);
  expectResponsive("after starting a tool");
  EXPECT_TRUE(launcher.WaitForEmbedded("Vintrell", 1));
  EXPECT_LT(GetTickCount64() - hungSince, kHangMs - 2000) << "the launcher waited for the first tool";
  launcher.ClickEntry(kDraveshY);
  PumpFor(300);
  expectResponsive("after raising the tool that does not answer");
  EXPECT_LT(GetTickCount64() - hungSince, kHangMs - 500) << "the checks ran after the first tool answered again";

  // When it answers again, it too is back at the corner; every tool is in
  // the panel once, at its corner.
  EXPECT_TRUE(WaitUntil([&] { return Answers(hungWindow) && AtCornerOf(hungWindow, launcher.panel()); }, 20000));
  for (const char* caption : {"Dravesh", "Second", "Third", "Vintrell"}) {
    const std::vector<HWND> windows = launcher.EmbeddedWindows(caption);
    ASSERT_EQ(windows.size(), 1u) << caption;
    EXPECT_TRUE(WaitUntil([&] { return AtCornerOf(windows[0], launcher.panel()); }, 3000)) << caption;
  }
  expectResponsive("after the first tool answered again");

  // A tool whose window's thread does not answer while another of its
  // threads says hello: re-parenting that window waits on its thread.
  const auto hungHello = StartStubTool(L"--caption Fourth --hung-hello 4000");
  ASSERT_TRUE(hungHello);
  for (int check = 0; check < 6; ++check) {
    PumpFor(500);
    expectResponsive("while a tool whose window does not answer says hello");
  }
  ASSERT_TRUE(launcher.WaitForEmbedded("Fourth", 1));
  const HWND fourth = launcher.EmbeddedWindows("Fourth")[0];
  EXPECT_TRUE(WaitUntil([&] { return AtCornerOf(fourth, launcher.panel()); }, 5000));

  ASSERT_TRUE(ClickControl(launcher.main(), kLauncherCloseId));
  DWORD exitCode = 1;
  ASSERT_TRUE(launcher.run().WaitForExit(15000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

TEST(LauncherEnd, ClosingEndsTheLauncherAndAToolWithAHeartbeatFollows) {
  Launcher launcher(StubTools({L"Vintrell.exe"}));
  ASSERT_TRUE(launcher.ok());
  ASSERT_TRUE(launcher.WaitForPage());
  launcher.ClickEntry(kVintrellY);
  ASSERT_TRUE(launcher.WaitForEmbedded("Vintrell", 1));
  const DWORD toolPid = ProcessOfWindow(launcher.EmbeddedWindows("Vintrell")[0]);
  HANDLE tool = OpenProcess(SYNCHRONIZE, FALSE, toolPid);
  ASSERT_NE(tool, nullptr);
  // A few heartbeats reach the launcher while it runs.
  PumpFor(2500);
  EXPECT_EQ(WaitForSingleObject(tool, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  ASSERT_TRUE(ClickControl(launcher.main(), kLauncherCloseId));
  DWORD exitCode = 1;
  ASSERT_TRUE(launcher.run().WaitForExit(15000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  // One heartbeat tick (1 s) after the launcher, with room for Wine.
  EXPECT_TRUE(WaitUntil([&] { return WaitForSingleObject(tool, 0) == WAIT_OBJECT_0; }, 4000));
  CloseHandle(tool);
}

// The focus is in the window of a tool that does not answer; pressing the
// close button would take it from there, which waits on that tool.
TEST(LauncherEnd, ThePressedCloseButtonEndsTheLauncherWhileAToolDoesNotAnswer) {
  Launcher launcher;
  ASSERT_TRUE(launcher.ok());
  ASSERT_TRUE(launcher.WaitForPage());
  const auto hung = StartStubTool(L"--caption Dravesh --stray-and-hang 30000");
  ASSERT_TRUE(hung);
  ASSERT_TRUE(launcher.WaitForEmbedded("Dravesh", 1));
  PumpFor(500);
  const ULONGLONG pressed = GetTickCount64();
  ASSERT_TRUE(ClickAt(FindControl(launcher.main(), kLauncherCloseId), 10, 10));
  DWORD exitCode = 1;
  ASSERT_TRUE(launcher.run().WaitForExit(15000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_LT(GetTickCount64() - pressed, 8000u);
}

// How a launcher is ended, besides its own close button.
enum class Ending { CloseButton, SystemClose, QuitMessage };

void End(const Launcher& launcher, Ending ending) {
  switch (ending) {
    case Ending::CloseButton: ClickControl(launcher.main(), kLauncherCloseId); break;
    case Ending::SystemClose: PostMessageW(launcher.main(), WM_CLOSE, 0, 0); break;
    case Ending::QuitMessage:
      PostThreadMessageW(GetWindowThreadProcessId(launcher.main(), nullptr), WM_QUIT, 0, 0);
      break;
  }
}

TEST(LauncherEnd, EveryWayOutAfterANoticeEndsWithZero) {
  struct Case {
    int noticeY;
    bool noticeOpen;  // the launcher is ended while the notice is still up
    Ending ending;
    const char* what;
  };
  // The feedback notice is the one long enough for its text to live on the
  // heap, so it comes with every way out.
  const Case cases[] = {
      {kFeedbackY, false, Ending::CloseButton, "feedback notice, close button"},
      {kFeedbackY, false, Ending::SystemClose, "feedback notice, closed by the system"},
      {kFeedbackY, false, Ending::QuitMessage, "feedback notice, end of the message loop"},
      {kFeedbackY, true, Ending::CloseButton, "feedback notice still open, close button"},
      {kContactAuthorY, false, Ending::CloseButton, "author notice, close button"},
      {kComingSoonY, false, Ending::CloseButton, "coming-soon notice, close button"},
  };
  for (const Case& c : cases) {
    Launcher launcher;
    ASSERT_TRUE(launcher.ok()) << c.what;
    ASSERT_TRUE(launcher.WaitForPage()) << c.what;
    launcher.ClickEntry(c.noticeY);
    HWND box = launcher.WaitForInfoBox();
    ASSERT_NE(box, nullptr) << c.what;
    if (!c.noticeOpen) launcher.CloseInfoBox(box);
    End(launcher, c.ending);
    DWORD exitCode = 1;
    ASSERT_TRUE(launcher.run().WaitForExit(15000, &exitCode)) << c.what;
    EXPECT_EQ(exitCode, 0u) << c.what;
  }
}

// The file name of the program a process runs ("Olmbrick.exe").
std::wstring ProgramNameOf(DWORD pid) {
  std::wstring name;
  if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    if (QueryFullProcessImageNameW(process, 0, path, &length)) {
      name.assign(path, length);
      name = name.substr(name.find_last_of(L"\\/") + 1);
    }
    CloseHandle(process);
  }
  return name;
}

TEST(LauncherClicks, EveryClickOnAnEntryMakesExactlyOneCall) {
  Launcher launcher(RealTools({L"Olmbrick.exe", L"Quenmoor.exe", L"Pallomir.exe"}));
  ASSERT_TRUE(launcher.ok());
  ASSERT_TRUE(launcher.WaitForPage());
  const auto copies = [&] {
    std::map<std::wstring, size_t> count;
    for (const Text& caption : {Text(""), Text("Sarnethy")}) {
      for (HWND window : launcher.EmbeddedWindows(caption)) ++count[ProgramNameOf(ProcessOfWindow(window))];
    }
    return count;
  };
  const auto total = [](const std::map<std::wstring, size_t>& count) {
    size_t sum = 0;
    for (const auto& [name, n] : count) sum += n;
    return sum;
  };
  for (int y : {kComingSoonY, kOlmbrickY, kQuenmoorY, kPallomirY}) {
    POINT at{kEntryX, y};
    ClientToScreen(launcher.view(), &at);
    ASSERT_EQ(WindowFromPoint(at), launcher.view()) << "row " << y << " is covered";
  }

  // A tool clicked while a notice is open starts at once; closing the
  // notice then ends that one click, with no second notice.
  launcher.MouseClickEntry(kComingSoonY);
  HWND box = launcher.WaitForInfoBox();
  ASSERT_NE(box, nullptr);
  PumpFor(300);
  launcher.MouseClickEntry(kOlmbrickY);
  EXPECT_TRUE(WaitUntil([&] { return copies()[L"Olmbrick.exe"] == 1; }, 15000));
  launcher.CloseInfoBox(box);
  EXPECT_EQ(launcher.WaitForInfoBox(1500), nullptr) << "the notice came twice";
  EXPECT_EQ(copies()[L"Olmbrick.exe"], 1u);

  // A burst on the rows of the three tools that start a copy at every
  // click, in changing order and with repeats of one row.
  const int burst[] = {kOlmbrickY, kQuenmoorY, kPallomirY, kOlmbrickY, kOlmbrickY, kQuenmoorY,
                       kPallomirY, kPallomirY, kQuenmoorY, kOlmbrickY, kQuenmoorY, kPallomirY};
  std::map<std::wstring, size_t> expected{{L"Olmbrick.exe", 1}};
  for (int y : burst) {
    launcher.MouseClickEntry(y);
    ++expected[y == kOlmbrickY ? L"Olmbrick.exe" : y == kQuenmoorY ? L"Quenmoor.exe" : L"Pallomir.exe"];
    PumpFor(150);
  }
  SetCursorPos(1, 1);
  WaitUntil([&] { return total(copies()) >= total(expected); }, 60000);
  // Room for any copy too many.
  PumpFor(3000);
  EXPECT_EQ(copies(), expected);
}

}  // namespace
}  // namespace corvala::harness
