#include "framework/launcher_link.h"

#include <string>

#include "framework/channel.h"
#include "framework/skin_attach.h"

namespace corvala {

namespace {

const Text kHelloHead = "功能初始化｜";

// The stored caption, read without a WM_GETTEXT: the subclassed main window
// receives ANSI messages, and a round trip through the system's code page
// would lose characters when that is not GBK.
Text WindowCaption(HWND window) {
  for (std::size_t room = 256;; room *= 2) {
    std::wstring wide(room, L'\0');
    const int copied = InternalGetWindowText(window, wide.data(), static_cast<int>(room));
    if (copied <= 0) return {};
    if (static_cast<std::size_t>(copied) + 1 < room || room >= 65536) {
      wide.resize(static_cast<std::size_t>(copied));
      return FromWide(wide, kCodePageGbk);
    }
  }
}

bool IsOtherProgramWindow(HWND window) {
  DWORD owner = 0;
  return window && GetWindowThreadProcessId(window, &owner) && owner != GetCurrentProcessId();
}

// A timer of the thread rather than of the main window: it must outlive the
// window.
void CALLBACK OnEmbeddingCheckTick(HWND, UINT, UINT_PTR, DWORD) { CheckEmbedding(); }

}  // namespace

ToolLinkState& ToolLink() {
  static ToolLinkState state;
  return state;
}

Bytes BuildToolHello(HWND window, const Text& caption) {
  const auto handle = static_cast<long long>(reinterpret_cast<std::intptr_t>(window));
  return TextToBytes(kHelloHead + std::to_string(handle) + "-" + caption);
}

void LauncherLink(HWND mainWindow) {
  ToolLink().mainWindow = mainWindow;
  SkinAttach();
  SubclassChannelWindow(mainWindow);
  // An empty caption registers nothing: the tool then has no channel of its own.
  (void)RegisterChannel(WindowCaption(mainWindow), &OnOwnChannelData);
  const HWND launcher = FindWindowByTitle(kLauncherTitle);
  // Without a launcher the send returns false at once and the tool runs on.
  (void)SendChannelData(launcher, kLauncherTitle, BuildToolHello(mainWindow, WindowCaption(mainWindow)));
  SetTimer(nullptr, 0, kEmbeddingCheckMs, &OnEmbeddingCheckTick);
}

void CheckEmbedding() {
  ToolLinkState& link = ToolLink();
  // The parent as this process knows it: under Wine, a window destroyed
  // with another program's window stays known here as it was. The other
  // program's window is asked of the system.
  const HWND parent = GetAncestor(link.mainWindow, GA_PARENT);
  if (parent != GetDesktopWindow() && IsOtherProgramWindow(parent)) link.embeddedIn = parent;
  if (link.embeddedIn && !IsWindow(link.embeddedIn)) ExitProcess(0);
  // A tool stopped from before its first look until after the launcher had
  // ended never saw the launcher's window, but its main window went with it
  // all the same. This thread runs its timers only in its message loop, and
  // a window it destroys itself ends that loop before the next tick.
  if (MainWindowWent()) ExitProcess(0);
}

bool MainWindowWent() {
  const HWND window = ToolLink().mainWindow;
  return window && !IsWindow(window);
}

HWND FindWindowByTitle(const Text& title) { return FindWindowExA(nullptr, nullptr, nullptr, title.c_str()); }

void LauncherHeartbeat() {
  // Searched anew on every tick: a launcher started again has a new window.
  const HWND launcher = FindWindowByTitle(kLauncherTitle);
  if (!SendChannelData(launcher, kLauncherTitle, Bytes{})) ExitProcess(0);
}

void OnOwnChannelData() {
  ToolLinkState& link = ToolLink();
  const Text text = BytesToText(FetchChannelData(WindowCaption(link.mainWindow)));
  if (!text.empty()) link.LastChannelText = text;
}

}  // namespace corvala
