#include "launcher/embedded_input_watch.h"

#include "framework/focus_taking.h"

namespace corvala {

namespace {

// The watch whose hook runs on this thread; there is one UI thread.
EmbeddedInputWatch* hookedWatch = nullptr;

HWND FocusOfThread(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// A tool's window that held the focus of the tool's own input, and lost it
// when the tool shared the launcher's input again (the launcher's focus, if
// any, wins), is told so, as a focus change tells the window that loses it.
// The system tells it nothing: a box would go on believing it has the
// focus, and Wine's edit box, for one, takes the focus at a click only when
// it believes it has not. Told without waiting: the tool handles it before
// the input that follows.
void TellFocusLost(HWND window) {
  const HWND focus = GetFocus();
  if (!window || window == focus || !IsWindow(window)) return;
  SendNotifyMessageW(window, WM_KILLFOCUS, reinterpret_cast<WPARAM>(focus), 0);
}

}  // namespace

void EmbeddedInputWatch::Tick(HWND panel) {
  Forget(panel);
  const DWORD own = GetCurrentThreadId();
  for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const DWORD thread = GetWindowThreadProcessId(child, nullptr);
    if (thread == 0 || thread == own || Find(child)) continue;
    watched_.push_back({child, thread});
  }
  // Asking can answer at once (and re-enter Answered); walk by index.
  for (size_t i = 0; i < watched_.size(); ++i) {
    Watched& watched = watched_[i];
    if (!watched.asking) {
      Ask(watched);
      continue;
    }
    if (++watched.ticksUnanswered >= kUnansweredTicksBeforeApart && !watched.apart) SetApart(watched, true);
  }
}

void EmbeddedInputWatch::SetApartIfSilent(HWND window) {
  if (AnswersAtOnce(window)) return;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (thread == 0 || !AttachThreadInput(thread, GetCurrentThreadId(), FALSE)) return;
  // Watched windows of that thread share the launcher's input again when
  // they answer.
  for (Watched& watched : watched_) {
    if (watched.thread == thread) watched.apart = true;
  }
}

bool EmbeddedInputWatch::WatchFocusChanges() {
  const DWORD thread = GetCurrentThreadId();
  if (!focusHook_) focusHook_ = SetWindowsHookExW(WH_CBT, &EmbeddedInputWatch::OnFocusChange, nullptr, thread);
  if (!mouseHook_) mouseHook_ = SetWindowsHookExW(WH_MOUSE, &EmbeddedInputWatch::OnMouse, nullptr, thread);
  if (focusHook_ || mouseHook_) hookedWatch = this;
  return focusHook_ && mouseHook_;
}

void EmbeddedInputWatch::LetGoOfSilentHolders() {
  SetApartIfSilent(GetFocus());
  SetApartIfSilent(GetActiveWindow());
}

LRESULT CALLBACK EmbeddedInputWatch::OnFocusChange(int code, WPARAM wParam, LPARAM lParam) {
  if (hookedWatch && (code == HCBT_SETFOCUS || code == HCBT_ACTIVATE)) hookedWatch->LetGoOfSilentHolders();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK EmbeddedInputWatch::OnMouse(int code, WPARAM wParam, LPARAM lParam) {
  if (hookedWatch && code == HC_ACTION) {
    switch (wParam) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_XBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
      case WM_NCMBUTTONDOWN:
      case WM_NCXBUTTONDOWN:
        hookedWatch->LetGoOfSilentHolders();
        break;
      default:
        break;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK EmbeddedInputWatch::OnAnswer(HWND window, UINT, ULONG_PTR self, LRESULT) {
  reinterpret_cast<EmbeddedInputWatch*>(self)->Answered(window);
}

void EmbeddedInputWatch::Answered(HWND window) {
  Watched* watched = Find(window);
  if (!watched) return;
  watched->asking = false;
  watched->ticksUnanswered = 0;
  if (watched->apart) SetApart(*watched, false);
}

EmbeddedInputWatch::Watched* EmbeddedInputWatch::Find(HWND window) {
  for (Watched& watched : watched_) {
    if (watched.window == window) return &watched;
  }
  return nullptr;
}

void EmbeddedInputWatch::Forget(HWND panel) {
  // A window that is gone, or no longer in the panel, is not watched; a
  // question still out for it finds nothing when its answer comes.
  std::erase_if(watched_, [panel](const Watched& watched) {
    return !IsWindow(watched.window) || GetAncestor(watched.window, GA_PARENT) != panel;
  });
}

void EmbeddedInputWatch::Ask(Watched& watched) {
  watched.asking = true;
  watched.ticksUnanswered = 0;
  // The answer comes to this thread while it handles its messages, through
  // OnAnswer. The watch must outlive every question it asks.
  if (!SendMessageCallbackW(watched.window, WM_NULL, 0, 0, &EmbeddedInputWatch::OnAnswer,
                            reinterpret_cast<ULONG_PTR>(this))) {
    watched.asking = false;
  }
}

void EmbeddedInputWatch::SetApart(Watched& watched, bool apart) {
  // The window that holds the focus of the tool's own input, asked of the
  // system without a message to the tool.
  const HWND ownFocus = apart ? nullptr : FocusOfThread(watched.thread);
  // The system's call changes the input states in one step, whichever
  // thread calls it, and does not wait on the tool's thread.
  if (!AttachThreadInput(watched.thread, GetCurrentThreadId(), apart ? FALSE : TRUE)) return;
  watched.apart = apart;
  if (!apart) TellFocusLost(ownFocus);
}

}  // namespace corvala
