#pragma once
// Embedding the tools: every tool's main window says hello over the channel
// of the launcher's panel; the launcher makes that window a child of the
// panel, at its top-left corner, and remembers it in the embedded-tool list.
//
// The tools' windows belong to other processes. The launcher never waits on
// their threads: moves are asynchronous, a re-parenting is waited for a
// short while only, and the launcher answers the messages sent to it
// meanwhile. A hello can therefore arrive while the launcher is inside one
// of its own walks over the lists here; its window goes into the panel at
// once (its tool still waits in its send), and the rest is done, once, when
// that walk is over.
#include <windows.h>

#include <deque>
#include <optional>
#include <vector>

#include "framework/codepage.h"
#include "launcher/embedded_input_watch.h"
#include "launcher/embedded_tool_entry.h"

namespace corvala {

// A window embedded a moment ago, watched by the settle timer.
struct SettlingWindow {
  HWND window = nullptr;
  // Settle timer ticks that have looked at the window. Counted rather than
  // timed: while the launcher's thread waits on a tool that does not answer
  // (taking the focus from it, say) no tick runs, and a window that strayed
  // meanwhile must still be found when the ticks come back.
  unsigned ticks = 0;
  // A move to the corner was asked of the window's thread and not carried
  // out yet; no other is asked meanwhile, so a thread that does not answer
  // finds one move waiting, not one per tick.
  bool moving = false;
};

// A hello accepted but not yet handled.
struct PendingHello {
  Text entry;
  HWND window = nullptr;
  DWORD sender = 0;
  // Put into the panel when the hello came in (it came during a walk).
  bool reparented = false;
};

// Where the launcher embeds its tools; set by the panel window. The list is
// the launcher's one list, read by the page navigation.
struct ToolEmbedding {
  HWND panel = nullptr;
  EmbeddedToolList tools;
  std::vector<SettlingWindow> settling;
  // Hellos waiting for the walk under way to end, in the order of arrival.
  std::deque<PendingHello> pending;
  // True while hellos are embedded or windows settled: a hello that comes
  // in then waits in `pending`, its window already in the panel.
  bool walking = false;
  // Keeps the launcher's input apart from a tool that does not answer. It
  // lives as long as the process: an answer to one of its questions can
  // come at any later message.
  EmbeddedInputWatch inputWatch;
};
ToolEmbedding& Embedding();

// The callback of the panel's channel: hands a non-empty payload to
// OnToolHello (a heartbeat's empty payload does nothing).
void OnChannelData();

// Handles one received text from process `senderProcessId`. A hello is
// embedded only when its handle is a top-level window of that very process:
// anything else that can send to the panel could otherwise pull any window
// of the desktop into it, and a window already in the panel is not taken
// twice. True when the hello was taken: embedded at once, or, when it
// arrived during a walk, when that walk ends.
bool OnToolHello(const Text& text, DWORD senderProcessId);

// A tool says hello while its window is still being created; under Wine
// the creation, finishing after the hello, puts the window back at the place
// it was created at, now inside the panel. The panel calls this on a short
// timer: windows embedded within the last seconds that are not at 0,0 are
// put there again, for the first kSettleTicks ticks after the hello (ten
// seconds: on a loaded machine a tool can take seconds from its hello to
// the end of its creation).
void SettleEmbeddedWindows();
inline constexpr unsigned kSettlePeriodMs = 100;
inline constexpr unsigned kSettleTicks = 100;

// True when `window` is a window, is top-level and belongs to the process.
bool IsToolWindowOf(HWND window, DWORD processId);

// Moves and sizes `window`; a value not given is kept from its current
// rectangle (its size as it is when the move is carried out, when neither
// width nor height is given). The move is asynchronous for a window of
// another thread: it is carried out when that thread next handles its
// messages, and the caller never waits for it. The result is SetWindowPos's
// (repainting on).
bool MoveWindowPartly(HWND window, std::optional<int> left, std::optional<int> top,
                      std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt);

// Makes `window` a child of `parent` without waiting long on the window's
// thread; see the definition for what the system does there.
void SetParentBounded(HWND window, HWND parent);
inline constexpr DWORD kReparentWaitMs = 250;

}  // namespace corvala
