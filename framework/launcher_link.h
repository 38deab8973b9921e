#pragma once
// Links a tool to the launcher Corvala: the tool's main window announces
// itself with a hello over the message channel and, for tools with a
// heartbeat, keeps telling the launcher it is there; a tool whose heartbeat
// finds no launcher ends itself.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala {

// The launcher's panel window title, which is also its channel name.
inline constexpr char kLauncherTitle[] = "Corvala";

// The link state of the tool program; one per process, because the channel
// callback learns nothing from its call.
struct ToolLinkState {
  HWND mainWindow = nullptr;
  // The last non-empty text received on the tool's own channel.
  Text LastChannelText;
};
ToolLinkState& ToolLink();

// "功能初始化｜", the window handle in signed decimal, "-", the caption.
Bytes BuildToolHello(HWND window, const Text& caption);

// The first step of a tool's main-window creation: skin, channel window, own
// channel under the caption, hello to the launcher. Every failure is silent.
void LauncherLink(HWND mainWindow);
// The first top-level window whose title is exactly `title`, of any class;
// null when there is none.
HWND FindWindowByTitle(const Text& title);
// One heartbeat tick: when no launcher acknowledges an empty payload, the
// process ends at once with exit code 0.
void LauncherHeartbeat();
// The callback of the tool's own channel.
void OnOwnChannelData();

}  // namespace corvala
