// A tool's link to the launcher: the hello it sends once, the heartbeat that
// keeps it alive while a launcher answers, and its end when none does. The
// tool is tool_stub, copied under the real tools' names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace corvala {
namespace {

using harness::FakeLauncher;
using harness::ProgramRun;

// Every hello begins with these fixed bytes; the window handle and the caption follow.
const Text kHelloHead = "\xB9\xA6\xC4\xDC\xB3\xF5\xCA\xBC\xBB\xAF\xA3\xFC";  // "功能初始化｜"

// Runs tool_stub under the given file name, and the stub takes its caption and heartbeat from that
// name. Only the last case in the caption test passes arguments.
std::unique_ptr<ProgramRun> StartTool(const std::wstring& fileName, const std::wstring& arguments = L"") {
  harness::StartOptions options;
  options.exe = harness::TestProgram(L"tool_stub");
  options.name = fileName;
  options.arguments = arguments;
  return ProgramRun::Start(options);
}

// The handle is written in decimal. For example, a window of 0x20 with caption "Tessivar" gives
// the head, then "32-Tessivar". An empty caption leaves the hello ending in "-".
Text ExpectedHello(HWND window, const Text& caption) {
  return kHelloHead + std::to_string(reinterpret_cast<std::intptr_t>(window)) + "-" + caption;
}

// Reads the caption as ANSI bytes, at most 255 of them, so it can be compared byte for byte with
// the expected caption. A failed read or an empty caption both give an empty Text.
Text WindowTextA(HWND window) {
  char buffer[256] = {};
  const int length = GetWindowTextA(window, buffer, sizeof buffer);
  return Text(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

TEST(LauncherLink, HelloOnceThenHeartbeatUntilTheLauncherCloses) {
  FakeLauncher launcher;
  auto tool = StartTool(L"Tessivar.exe");
  ASSERT_TRUE(tool);
  HWND window = tool->WaitForMainWindow();
  ASSERT_TRUE(window);
  // Two heartbeats show the link has been live for more than one tick before any counts are
  // checked.
  ASSERT_TRUE(harness::WaitUntil([&] { return launcher.heartbeats() >= 2; }, 6000));

  // After those heartbeats there is still exactly one hello.
  ASSERT_EQ(launcher.hellos().size(), 1u);
  EXPECT_EQ(launcher.hellos()[0], ExpectedHello(window, "Tessivar"));
  EXPECT_FALSE(launcher.payloads()[0].empty()) << "the hello comes first";
  // The receiver knows who sent each payload: the launcher embeds only a
  // window of the process that said hello.
  for (DWORD sender : launcher.senders()) EXPECT_EQ(sender, tool->pid());
  EXPECT_TRUE(tool->IsRunning());

  launcher.Close();
  // Starts at 1 so that a wait which never writes the code fails the zero check.
  DWORD exitCode = 1;
  ASSERT_TRUE(tool->WaitForExit(4000, &exitCode)) << "a heartbeat tool ends within about two ticks";
  EXPECT_EQ(exitCode, 0u);
}

TEST(LauncherLink, CaptionAndHeartbeatFollowTheToolsFileName) {
  struct ToolCase {
    std::wstring fileName;
    std::wstring arguments;
    Text caption;
    bool heartbeat;
  };
  // The caption follows the file name, except for Pallomir, which uses another caption, and
  // Olmbrick and Quenmoor, which use none. The heartbeat is on or off per name.
  const std::vector<ToolCase> cases = {
      {L"Tessivar.exe", L"", "Tessivar", true},
      {L"Olmbrick.exe", L"", "", false},
      {L"Quenmoor.exe", L"", "", false},
      {L"Dravesh.exe", L"", "Dravesh", false},
      {L"Pallomir.exe", L"", "Sarnethy", true},
      {L"Vintrell.exe", L"", "Vintrell", true},
      // A GBK caption given on the command line, as peers read it.
      {L"tool_stub.exe", L"--caption \x5DE5\x5177 --heartbeat 1000", "\xB9\xA4\xBE\xDF", true},
  };
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(FromWide(c.fileName, kCodePageUtf8));
    // Each case gets a new launcher, so hellos()[0] is this tool's own hello.
    FakeLauncher launcher;
    auto tool = StartTool(c.fileName, c.arguments);
    ASSERT_TRUE(tool);
    HWND window = tool->WaitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(harness::WaitUntil([&] { return !launcher.hellos().empty(); }, 5000));
    EXPECT_EQ(launcher.hellos()[0], ExpectedHello(window, c.caption));
    EXPECT_EQ(WindowTextA(window), c.caption);
    // Tools without a heartbeat are not checked here; the next test shows they send none.
    if (c.heartbeat) {
      EXPECT_TRUE(harness::WaitUntil([&] { return launcher.heartbeats() >= 1; }, 4000));
    }
  }
}

TEST(LauncherLink, ToolWithoutHeartbeatOutlivesTheLauncher) {
  FakeLauncher launcher;
  auto tool = StartTool(L"Dravesh.exe");
  ASSERT_TRUE(tool);
  HWND window = tool->WaitForMainWindow();
  ASSERT_TRUE(window);
  ASSERT_TRUE(harness::WaitUntil([&] { return !launcher.hellos().empty(); }, 5000));
  launcher.Close();

  // A wait that times out means the tool is still running three seconds after the launcher closed.
  EXPECT_FALSE(tool->WaitForExit(3000)) << "a tool with timer period 0 is never ended by the heartbeat";
  EXPECT_EQ(launcher.heartbeats(), 0u);
  PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(tool->WaitForExit(5000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

// No launcher listens, so the first heartbeat finds none and the tool ends by itself.
TEST(LauncherLink, HeartbeatToolWithoutLauncherEndsByItself) {
  auto tool = StartTool(L"Vintrell.exe");
  ASSERT_TRUE(tool);
  DWORD exitCode = 1;
  ASSERT_TRUE(tool->WaitForExit(6000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

TEST(LauncherLink, WindowTitledCorvalaWithoutTheChannelEndsAHeartbeatTool) {
  // This window has the launcher's title but no channel, so the tool still finds no launcher.
  HWND impostor = CreateWindowExW(0, L"STATIC", L"Corvala", WS_POPUP | WS_VISIBLE, 900, 600, 100, 50, nullptr,
                                  nullptr, nullptr, nullptr);
  ASSERT_TRUE(impostor);
  auto tool = StartTool(L"Pallomir.exe");
  ASSERT_TRUE(tool);
  DWORD exitCode = 1;
  const bool ended = tool->WaitForExit(6000, &exitCode);
  // The window is destroyed before the asserts, so a failed assert cannot leave it behind for
  // later tests.
  DestroyWindow(impostor);
  ASSERT_TRUE(ended);
  EXPECT_EQ(exitCode, 0u);
}

}  // namespace
}  // namespace corvala
