#pragma once
// The window that sends or posts one message to the inspector's current
// window: message number, wParam as a number, lParam as a number or as the
// address of a text, five common messages as presets. A synchronous send
// waits a few seconds at most, so a hung target never hangs the inspector.
#include <windows.h>

#include <functional>
#include <memory>

#include "framework/forms/form.h"
#include "framework/forms/kinds.h"
#include "window_inspector/message_text_buffer.h"

namespace corvala {

// Shown in the result box when the target did not answer in time.
extern const char kSendTimedOutText[];

class SendMessageWindow : public forms::Form {
 public:
  // `currentHandle` answers the inspector's current handle once a second.
  explicit SendMessageWindow(std::function<HWND()> currentHandle);
  // True while a synchronous send waits for its target.
  bool IsSending() const { return sending_; }

 private:
  void OnSendWindowCreated();
  void PresetCommonMessage();
  void FillSendFields(int message, long long wParam, const Text& lParamText, int mode,
                      int typeOne, int typeTwo);
  void SendUserMessage();
  void FollowCurrentHandle();
  void ShowResultPlaceholder();
  // Writes the result box; a multi-line edit reports no change of a text
  // set by the program, so the colour is set here as well.
  void ShowResult(const Text& text);
  int Selection(const char* name) const;
  void Select(const char* name, int index);

  std::function<HWND()> currentHandle_;
  // The text argument of the last send or post: a posted one is read after
  // the post returns, and one whose send timed out must stay valid while
  // its receiver may still be at it. Shared with the send under way, so a
  // send started from inside its wait replaces it without freeing it.
  std::shared_ptr<MessageTextBuffer> lastText_;
  bool writingPlaceholder_ = false;
  bool sending_ = false;
};

}  // namespace corvala
