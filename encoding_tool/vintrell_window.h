#pragma once
// The window of the encoding tool Vintrell: the text to convert above, the
// result below, and between them a toolbar whose first five buttons pop up
// the menus of conversions (encoding_tool/vintrell_menus.h). Every
// conversion runs on the UI thread: it reads the input box, converts and
// replaces the output box.
#include <windows.h>

#include "encoding_tool/encoding_settings.h"
#include "framework/forms/form.h"
#include "framework/forms/kinds.h"

namespace corvala {

class VintrellWindow : public forms::Form {
 public:
  // `settings` holds the RC4 keys the conversions use.
  explicit VintrellWindow(EncodingSettings settings);

 private:
  void OnVintrellCreated();
  void OnVintrellClosed();
  void OnToolbarButton(const forms::EventArgs& args);
  void OnMenuItemSent(const forms::EventArgs& args);
  void RunMenuCommand(int command);
  void SwapBoxes();
  void CopyOutput();
  void ClearBoxes();
  // A box's bytes exactly as it holds them: a result shown as text, bytes
  // that form no GBK character included, goes back in unchanged.
  Text BoxText(const char* box) const;
  void SetBoxText(const char* box, const Text& text);

  EncodingSettings settings_;
  // Set while a command runs: a second command that arrives meanwhile (a
  // message handled inside the first) is dropped, not run inside it.
  bool running_ = false;
};

}  // namespace corvala
