#pragma once
// Keeping the launcher's input its own while an embedded tool does not
// answer.
//
// A tool's window in the panel is a child of a window of the launcher's
// thread, and the system therefore gives the tool's thread the launcher's
// input state: one queue of mouse and keyboard input, one focus, one
// active window. That is what lets a click into a tool focus it and the
// keys typed then reach it. But a tool that stops answering then holds the
// launcher too: Wine hands a thread none of the queued input while older
// input in the same queue waits for another thread (the release of a click
// into the tool, say), and taking the focus from the tool waits on it. The
// launcher would take no click, not even on its close button, until the
// tool answers again.
//
// So every embedded tool's window is asked, on the panel's short timer, to
// answer a message that does nothing; the launcher never waits for the
// answer. A tool that has not answered for a few ticks gets an input state
// of its own: the input queued for it is dropped, its focus goes with it,
// and the launcher's queue flows again. Once it answers, it shares the
// launcher's input again, so that clicks and keys reach it as before; the
// window that held its focus meanwhile, whose focus the launcher's own
// focus replaces then, is told that it lost it.
//
// A click on the launcher can come before the watch has seen the tool stop
// answering, and taking the activation or the focus from the tool would
// wait on it. So before the launcher's thread handles a press of a mouse
// button, and before it takes the focus or the activation otherwise, the
// windows that hold them are asked to answer within a moment; a thread
// that does not is set apart at once. (The system picks the window that
// loses the activation before it reports the change, so a press is the
// last moment to let a tool's window go.)
#include <windows.h>

#include <vector>

namespace corvala {

class EmbeddedInputWatch {
 public:
  // One tick of the watch over the windows of other threads that are
  // children of `panel`. Call it on a timer of the launcher's UI thread.
  void Tick(HWND panel);

  // Sets the thread of `window` apart when it is another thread's and does
  // not answer within a moment (AnswersAtOnce); answers the messages sent
  // to this thread meanwhile.
  void SetApartIfSilent(HWND window);

  // From now on, every press of a mouse button and every change of the
  // focus or the activation on this thread first sets the thread apart
  // that holds them and does not answer. The watch must outlive the
  // thread's windows.
  bool WatchFocusChanges();

 private:
  struct Watched {
    HWND window = nullptr;
    DWORD thread = 0;
    // Ticks since the question now out was asked; no second one is asked
    // while one is out.
    unsigned ticksUnanswered = 0;
    bool asking = false;
    bool apart = false;
  };

  static void CALLBACK OnAnswer(HWND window, UINT, ULONG_PTR self, LRESULT);
  static LRESULT CALLBACK OnFocusChange(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK OnMouse(int code, WPARAM wParam, LPARAM lParam);
  // The focus and the active window, let go by a thread that does not answer.
  void LetGoOfSilentHolders();
  void Answered(HWND window);
  Watched* Find(HWND window);
  void Forget(HWND panel);
  void Ask(Watched& watched);
  void SetApart(Watched& watched, bool apart);

  std::vector<Watched> watched_;
  HHOOK focusHook_ = nullptr;
  HHOOK mouseHook_ = nullptr;
};

// Ticks without an answer before a tool's input is set apart: long enough
// for a tool that is merely busy for a moment (the timer's period is
// kSettlePeriodMs), short enough that a user's click on the launcher meets
// no noticeable wait.
inline constexpr unsigned kUnansweredTicksBeforeApart = 3;

}  // namespace corvala
