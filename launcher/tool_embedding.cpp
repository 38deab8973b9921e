#include "launcher/tool_embedding.h"

#include <algorithm>
#include <memory>

#include "framework/channel.h"
#include "framework/forms/form.h"
#include "framework/forms/text_paint.h"

namespace corvala {

namespace {

// Marks a walk over the embedding's lists; hellos that arrive meanwhile wait.
class Walk {
 public:
  Walk() : outer_(Embedding().walking) { Embedding().walking = true; }
  ~Walk() { Embedding().walking = outer_; }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

 private:
  bool outer_;
};

bool IsOwnThreadWindow(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

bool IsWindowOfProcess(HWND window, DWORD processId) {
  DWORD owner = 0;
  return IsWindow(window) && GetWindowThreadProcessId(window, &owner) && owner == processId;
}

SettlingWindow* FindSettling(HWND window) {
  for (SettlingWindow& settling : Embedding().settling) {
    if (settling.window == window) return &settling;
  }
  return nullptr;
}

// True for a window whose hello was taken and waits, or that was embedded a
// moment ago: a hello said again for it is not taken twice.
bool IsTakenAlready(HWND window) {
  const ToolEmbedding& embedding = Embedding();
  return std::any_of(embedding.pending.begin(), embedding.pending.end(),
                     [window](const PendingHello& hello) { return hello.window == window; }) ||
         FindSettling(window) != nullptr;
}

// The answer to the WM_NULL sent after a move to the corner: the window's
// thread has carried out the move, which came before it.
void CALLBACK MovedToCorner(HWND window, UINT, ULONG_PTR, LRESULT) {
  if (SettlingWindow* settling = FindSettling(window)) settling->moving = false;
}

// Asks for a settling window to be put at the panel's corner, without
// waiting on its thread.
void MoveToCorner(HWND window) {
  if (SettlingWindow* settling = FindSettling(window)) settling->moving = true;
  MoveWindowPartly(window, 0, 0);
  // Messages one thread sends another are handled in the order sent, so the
  // answer to this one means the move is done. A window of this thread
  // answers at once.
  if (!SendMessageCallbackW(window, WM_NULL, 0, 0, &MovedToCorner, 0)) MovedToCorner(window, WM_NULL, 0, 0);
}

void Embed(const PendingHello& hello) {
  ToolEmbedding& embedding = Embedding();
  // Checked again: since its arrival an earlier hello may have embedded the
  // same window, or the window may be gone. A window put into the panel at
  // its hello's arrival is that hello's own.
  const bool stillFree = hello.reparented ? IsWindowOfProcess(hello.window, hello.sender)
                                          : IsToolWindowOf(hello.window, hello.sender);
  if (!stillFree || IsTakenAlready(hello.window)) return;
  // Known from here on: the waits below answer other hellos.
  embedding.settling.push_back({hello.window});
  if (GetAncestor(hello.window, GA_PARENT) != embedding.panel) SetParentBounded(hello.window, embedding.panel);
  MoveToCorner(hello.window);
  RememberToolEntry(embedding.tools, hello.entry);
}

// Paints the launcher's windows that wait for it, and answers what other
// threads send meanwhile; nothing else. A hello comes in a tool's send, at
// any point of the launcher's own work: under Wine even while the system
// still handles a click's press on the page (activating the launcher takes
// the foreground from the tool started last), and handling the queued
// input from here would hand the view that click's release before its
// press. A window that never validates is given up after a few rounds.
void PaintPendingWindows() {
  MSG msg;
  for (int round = 0; round < 64 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT); ++round) {
    DispatchMessageW(&msg);
  }
}

// Embeds the hellos that are waiting, also those that come in while this
// runs; the caller must not be inside a walk.
void EmbedPendingHellos() {
  ToolEmbedding& embedding = Embedding();
  bool embedded = false;
  {
    Walk walk;
    while (!embedding.pending.empty()) {
      const PendingHello hello = std::move(embedding.pending.front());
      embedding.pending.pop_front();
      Embed(hello);
      embedded = true;
    }
  }
  // A sender waits in its send; let the moved windows paint meanwhile. A
  // hello handled in here is no longer inside a walk and is embedded at once.
  if (embedded) PaintPendingWindows();
}

// What SetParentBounded's helper thread needs; the thread owns it, since it
// may outlive the wait for it.
struct ReparentRequest {
  HWND window;
  HWND parent;
};

DWORD WINAPI ReparentThread(void* parameter) {
  const std::unique_ptr<ReparentRequest> request(static_cast<ReparentRequest*>(parameter));
  SetParent(request->window, request->parent);
  return 0;
}

// Waits for `object` up to `milliseconds`, answering the messages other
// threads send to this one meanwhile (and nothing else: no input, no timer).
void WaitAnsweringSentMessages(HANDLE object, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return;
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &object, static_cast<DWORD>(end - now), QS_SENDMESSAGE, 0);
    if (woke != WAIT_OBJECT_0 + 1) return;
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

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
  if (!IsToolWindowOf(window, senderProcessId) || IsTakenAlready(window)) return false;
  ToolEmbedding& embedding = Embedding();
  if (!embedding.walking) {
    embedding.pending.push_back({*entry, window, senderProcessId});
    EmbedPendingHellos();
    return true;
  }
  // Inside a walk (this hello came in while the launcher moved or
  // re-parented a window) the walk adds it to the lists when it ends. The
  // window goes into the panel now, while its tool still waits in its send:
  // released, the tool would show it on top of the navigation page until
  // then, and clicks meant for the page would land on it.
  SetParentBounded(window, embedding.panel);
  embedding.pending.push_back({*entry, window, senderProcessId, true});
  return true;
}

void SettleEmbeddedWindows() {
  ToolEmbedding& embedding = Embedding();
  // A tick inside a walk's wait; the next one settles.
  if (embedding.walking) return;
  std::erase_if(embedding.settling, [](SettlingWindow& settling) {
    return ++settling.ticks > kSettleTicks || !IsWindow(settling.window);
  });
  {
    Walk walk;
    // A copy: a window of this thread is moved at once, and what its
    // procedure does meanwhile must not change what is walked here.
    const std::vector<SettlingWindow> windows = embedding.settling;
    for (const SettlingWindow& settling : windows) {
      const HWND window = settling.window;
      // A window that is not (or not yet) in the panel is left where it is.
      if (settling.moving || GetAncestor(window, GA_PARENT) != embedding.panel) continue;
      RECT place{};
      GetWindowRect(window, &place);
      MapWindowPoints(nullptr, embedding.panel, reinterpret_cast<POINT*>(&place), 2);
      if (place.left != 0 || place.top != 0) MoveToCorner(window);
    }
  }
  if (!embedding.pending.empty()) EmbedPendingHellos();
}

bool MoveWindowPartly(HWND window, std::optional<int> left, std::optional<int> top, std::optional<int> width,
                      std::optional<int> height) {
  RECT current{};
  GetWindowRect(window, &current);
  // MoveWindow would wait on the window's thread: under Wine it sends that
  // thread its own message for the move and waits for the answer without a
  // time limit. SWP_ASYNCWINDOWPOS posts the move there instead (a window of
  // this thread is still moved at once).
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS;
  if (!width && !height) flags |= SWP_NOSIZE;
  return SetWindowPos(window, nullptr, left.value_or(current.left), top.value_or(current.top),
                      width.value_or(current.right - current.left), height.value_or(current.bottom - current.top),
                      flags) != FALSE;
}

void SetParentBounded(HWND window, HWND parent) {
  if (IsOwnThreadWindow(window)) {
    SetParent(window, parent);
    return;
  }
  // SetParent of another thread's window does not change it from here: Wine
  // sends that thread its own message for it (WM_WINE_SETPARENT) and waits
  // for the answer without a time limit, and Windows sends it the window's
  // position messages likewise. A tool whose thread does not answer would
  // hold the launcher for good. So a helper thread does the waiting; the
  // launcher waits for it a short while only, answering what is sent to it,
  // and goes on without it after that: the tool's thread re-parents its
  // window when it answers again, before the move sent after this.
  auto request = std::make_unique<ReparentRequest>(ReparentRequest{window, parent});
  HANDLE thread = CreateThread(nullptr, 0, &ReparentThread, request.get(), 0, nullptr);
  if (!thread) return;
  (void)request.release();
  WaitAnsweringSentMessages(thread, kReparentWaitMs);
  CloseHandle(thread);
}

}  // namespace corvala
