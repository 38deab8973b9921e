#pragma once
// The window of the HTTP request tool Dravesh: an address, a method, a body,
// extra header lines and cookies go out through one of the two request
// back-ends (WinINet or the WinHttp object); the reply comes back as text
// (GBK, UTF-8, "\u" escapes), headers and cookies on three tabs, or as a
// picture. Every control sits on one base picture box taller than the
// window; the wheel moves that box through a scroll bar that lies outside
// the visible area.
#include "framework/forms/form.h"
#include "framework/forms/kinds.h"

namespace corvala {

class DraveshWindow : public forms::Form {
 public:
  DraveshWindow();

 private:
  void OnDraveshWindowCreated();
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

  // The request as the form describes it, sent through the chosen back-end;
  // the reply body, with the reply cookies and headers in the outputs.
  Bytes SendRequest(int method, Text& replyCookies, Text& replyHeaders);
  Text DecodeReply(const Bytes& body) const;
  void ShowReply(const Bytes& body, const Text& text, const Text& replyCookies, const Text& replyHeaders);
  void SetSubmitting(bool submitting);

  bool IsChecked(const Text& name) const;
  forms::RichEdit* ReplyBox() const;

  // The bytes of the file chosen with "...": "{hex}" of a byte-mode body
  // stands for them until another file is chosen or the form is reset.
  Bytes fileBytes_;
  // A submit pumps the window's messages before and after its request;
  // nothing may start a second one, or reset the form, meanwhile.
  bool submitting_ = false;
  // Waiting for the started Notepad pumps messages too.
  bool openingNotepad_ = false;
};

}  // namespace corvala
