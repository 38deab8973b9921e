#pragma once
// The window of the HTTP request tool Dravesh: an address, a method, a body,
// extra header lines and cookies go out through one of the two request
// back-ends (WinINet or the WinHttp object); the reply comes back as text
// (GBK, UTF-8, "\u" escapes), headers and cookies on three tabs, or as a
// picture. Every control sits on one base picture box taller than the
// window; the wheel moves that box through a scroll bar that lies outside
// the visible area.
#include <functional>

#include "framework/forms/form.h"
#include "framework/forms/kinds.h"
#include "http_tool/end_deadline.h"
#include "http_tool/reply_text_box.h"
#include "http_tool/request_worker.h"

namespace corvala {

class DraveshWindow : public forms::Form {
 public:
  // `deadline` ends the program once the window is closed, or destroyed
  // with the launcher's panel, if the ordinary end has not by then.
  explicit DraveshWindow(EndDeadline& deadline);

 private:
  void OnDraveshWindowCreated();
  LRESULT OnCloseMessage(WPARAM, LPARAM);
  void OnWindowClosed();

  void SubmitRequest();
  void ResetRequestForm();
  void OpenSubmitFile();
  void FindDownInReply();
  void FindUpInReply();
  void ShowReplyInNotepad();
  void CopyReplyToClipboard();
  void PanelWheelScroll(const forms::EventArgs& args);
  void ApplyPanelScroll();
  void ParkFocus();

  // The request as the form describes it, read from the controls now, to be
  // sent through the chosen back-end on another thread, and how long it may
  // go without a sign of life.
  struct PreparedRequest {
    RequestSend send;
    DWORD stallLimitMs = kNoStallLimit;
  };
  PreparedRequest PrepareRequest(int method) const;
  // The reply, made ready on the request's thread, shown as it was planned
  // there; false when the window went while the reply went in.
  bool ShowReply(RequestOutcome& reply);
  void SetSubmitting(bool submitting);
  // Dispatches what waits in the queue, up to the first timer message;
  // false when the window is gone.
  bool PumpWhileAlive();

  // The reply box's text replaced in one step, however long: the box takes
  // megabytes at once and lays out its lines while the window is idle.
  void ReplaceReplyText(const Text& text);
  // The wheel is delivered to the window under the pointer, not to the
  // focused one: over the boxes (and the base) that park the focus, it
  // moves the panel as it would have once parked. The other controls hand
  // their wheel on to their parents, so it reaches the base, which covers
  // the whole form.
  void RouteWheelToPanel(HWND control);
  static LRESULT CALLBACK WheelSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR self);
  bool WheelOverControl(HWND control, int distance);

  bool IsChecked(const Text& name) const;
  ReplyTextBox* ReplyBox() const;
  forms::Control* FocusedControl() const;

  // The bytes of the file chosen with "...": "{hex}" of a byte-mode body
  // stands for them until another file is chosen or the form is reset.
  Bytes fileBytes_;
  // A submit pumps the window's messages before and after its request;
  // nothing may start a second one, or reset the form, meanwhile.
  bool submitting_ = false;
  // Waiting for the started Notepad pumps messages too.
  bool openingNotepad_ = false;
  const RequestTestSettings testSettings_ = ReadRequestTestSettings();
  EndDeadline& deadline_;
};

}  // namespace corvala
