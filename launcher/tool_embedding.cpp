#include "launcher/tool_embedding.h"

#include "framework/channel.h"
#include "framework/forms/form.h"
#include "framework/forms/text_paint.h"

namespace corvala {

ToolEmbedding& Embedding() {
  static ToolEmbedding embedding;
  return embedding;
}

void OnChannelData() {
  // The channel is registered under the panel's caption, so that is the
  // name its data is kept under.
  const Text name = FromWide(forms::WindowTextOf(Embedding().panel));
  // The text ends at its first zero byte.
  const Text text = BytesToText(FetchChannelData(name));
  if (text.empty()) return;
  OnToolHello(text, FetchChannelSender(name));
}

bool IsToolWindowOf(HWND window, DWORD processId) {
  if (processId == 0 || !IsWindow(window)) return false;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if ((style & WS_CHILD) != 0 || GetAncestor(window, GA_PARENT) != GetDesktopWindow()) return false;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  return owner == processId;
}

bool OnToolHello(const Text& text, DWORD senderProcessId) {
  const std::optional<Text> entry = HelloEntry(text);
  if (!entry) return false;
  HWND window = reinterpret_cast<HWND>(ParseToolEntry(*entry).window);
  if (!IsToolWindowOf(window, senderProcessId)) return false;
  SetParent(window, Embedding().panel);
  MoveWindowPartly(window, 0, 0);
  Embedding().tools.push_back(*entry);
  Embedding().settling.emplace_back(window, GetTickCount64());
  // The sender waits in its send; let the moved window paint meanwhile.
  forms::PumpPendingMessages();
  return true;
}

void SettleEmbeddedWindows() {
  constexpr ULONGLONG kSettleTimeMs = 3000;
  auto& settling = Embedding().settling;
  const ULONGLONG now = GetTickCount64();
  for (auto it = settling.begin(); it != settling.end();) {
    const HWND window = it->first;
    if (now - it->second > kSettleTimeMs || !IsWindow(window) || GetAncestor(window, GA_PARENT) != Embedding().panel) {
      it = settling.erase(it);
      continue;
    }
    RECT place{};
    GetWindowRect(window, &place);
    MapWindowPoints(nullptr, Embedding().panel, reinterpret_cast<POINT*>(&place), 2);
    if (place.left != 0 || place.top != 0) MoveWindowPartly(window, 0, 0);
    ++it;
  }
}

bool MoveWindowPartly(HWND window, std::optional<int> left, std::optional<int> top, std::optional<int> width,
                      std::optional<int> height) {
  RECT current{};
  GetWindowRect(window, &current);
  return MoveWindow(window, left.value_or(current.left), top.value_or(current.top),
                    width.value_or(current.right - current.left), height.value_or(current.bottom - current.top),
                    TRUE) != FALSE;
}

}  // namespace corvala
