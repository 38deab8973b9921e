#pragma once
// A modal input dialog: a caption, a prompt, a one-line text field with a
// default text, and the buttons "确定" and "取消". Enter in the field is OK,
// Escape is Cancel. Its controls, by id (table order), for programs that
// drive it: 1001 the prompt, 1002 the text field, 1003 OK, 1004 Cancel.
#include <optional>

#include "framework/forms/form.h"

namespace corvala::forms {

class InputDialog : public Form {
 public:
  InputDialog(const Text& caption, const Text& prompt, const Text& defaultText);
  // Runs modally (owner disabled meanwhile); the entered text on OK,
  // nothing on Cancel, Escape or when the window is closed otherwise.
  std::optional<Text> Run(HWND owner = nullptr);

 private:
  void OnDialogCreated();
  void OnOk();
  void OnCancel();
  void OnFieldKey(const EventArgs& args);

  Text defaultText_;
  std::optional<Text> result_;
};

// One question, one answer: InputDialog(caption, prompt, defaultText).Run(owner).
std::optional<Text> AskForText(HWND owner, const Text& caption, const Text& prompt,
                               const Text& defaultText = Text());

}  // namespace corvala::forms
