#pragma once
// Embedding the tools: every tool's main window says hello over the channel
// of the launcher's panel; the launcher makes that window a child of the
// panel, at its top-left corner, and remembers it in the embedded-tool list.
#include <windows.h>

#include <optional>
#include <utility>
#include <vector>

#include "framework/codepage.h"
#include "launcher/embedded_tool_entry.h"

namespace corvala {

// Where the launcher embeds its tools; set by the panel window. The list is
// the launcher's one list, read by the page navigation.
struct ToolEmbedding {
  HWND panel = nullptr;
  EmbeddedToolList tools;
  // Windows embedded a moment ago, with the tick count of their hello.
  std::vector<std::pair<HWND, ULONGLONG>> settling;
};
ToolEmbedding& Embedding();

// The callback of the panel's channel: hands a non-empty payload to
// OnToolHello (a heartbeat's empty payload does nothing).
void OnChannelData();

// Handles one received text from process `senderProcessId`. A hello is
// embedded only when its handle is a top-level window of that very process:
// anything else that can send to the panel could otherwise pull any window
// of the desktop into it. True when the window was embedded.
bool OnToolHello(const Text& text, DWORD senderProcessId);

// A tool says hello while its window is still being created; under Wine
// the creation, finishing after the hello, puts the window back at the place
// it was created at, now inside the panel. The panel calls this on a short
// timer: windows embedded within the last seconds that are not at 0,0 are
// put there again.
void SettleEmbeddedWindows();
inline constexpr unsigned kSettlePeriodMs = 100;

// True when `window` is a window, is top-level and belongs to the process.
bool IsToolWindowOf(HWND window, DWORD processId);

// Moves and sizes `window`; a value not given is kept from its current
// rectangle. The result is MoveWindow's (repainting on).
bool MoveWindowPartly(HWND window, std::optional<int> left, std::optional<int> top,
                      std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt);

}  // namespace corvala
