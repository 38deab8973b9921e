#pragma once
// The window that sends or posts one message to the inspector's current
// window: message number, wParam as a number, lParam as a number or as the
// address of a text, five common messages as presets. A synchronous send
// waits a few seconds at most, so a hung target never hangs the inspector.
#include <windows.h>

#include <functional>

#include "framework/forms/form.h"
#include "framework/forms/kinds.h"

namespace corvala {

// Shown in the result box when the target did not answer in time.
extern const char kSendTimedOutText[];

class SendMessageWindow : public forms::Form {
 public:
  // `currentHandle` answers the inspector's current handle once a second.
  explicit SendMessageWindow(std::function<HWND()> currentHandle);

 private:
  void OnSendWindowCreated();
  void PresetCommonMessage();
  void FillSendFields(int message, long long wParam, const Text& lParamText, int mode,
                      int typeOne, int typeTwo);
  void SendUserMessage();
  void FollowCurrentHandle();
  void ShowResultPlaceholder();
  int Selection(const char* name) const;
  void Select(const char* name, int index);

  std::function<HWND()> currentHandle_;
  // The text of the last post: the receiver reads it after the post returns.
  std::string postedText_;
  bool writingPlaceholder_ = false;
};

}  // namespace corvala
