#pragma once
// Links a tool to the launcher Corvala: the tool's main window announces
// itself with a hello over the message channel and, for tools with a
// heartbeat, keeps telling the launcher it is there; a tool whose heartbeat
// finds no launcher ends itself, and so does every tool whose window went
// with the launcher's.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala {

// The launcher's panel window title, which is also its channel name.
inline constexpr char kLauncherTitle[] = "Corvala";

// The link state of the tool program; one per process, because the channel
// callback learns nothing from its call.
struct ToolLinkState {
  HWND mainWindow = nullptr;
  // The other program's window that the main window was seen embedded in;
  // null while it has not been embedded.
  HWND embeddedIn = nullptr;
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

// One look at the tool's embedding, made on a timer of the tool's thread
// from the link on: a tool whose main window was embedded in another
// program's window, and that window is gone, ends at once with exit code 0.
// Its main window went with the launcher's: the system destroys the windows
// inside a window that is destroyed, but the tool's thread may never learn
// it (under Wine the tool is only told afterwards, when the window is gone
// already, and not at all when it did not run at that moment), and its
// heartbeat, a timer of that window, is gone with it. A tool never embedded
// runs on by itself. A main window that is gone without its thread being
// told ends the tool too.
void CheckEmbedding();
inline constexpr UINT kEmbeddingCheckMs = 500;
// True when the main window the link announced is no longer a window: it was
// destroyed, maybe by another program and before this thread learnt of it.
bool MainWindowWent();

}  // namespace corvala
