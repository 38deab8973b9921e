/*
 * Builds a 360x150 modal dialog from a spec and a control table, binds its events in the
 * constructor, and hands the answer back through result_. Run clears result_, shows the dialog
 * modally and returns it; OK fills it from the field before destroying the window, Cancel clears
 * it, and Enter or Escape in the field click those buttons by posted BM_CLICK. At creation the
 * field gets the default text, all of it selected, and a posted kFocusField message then moves the
 * focus to it.
 */
#include "framework/forms/input_dialog.h"

#include "framework/forms/kinds.h"

namespace corvala::forms {
namespace {

// Posted at creation, so the field gets the focus once the dialog is shown
// and activated (activation gives it to the dialog's own window).
constexpr UINT kFocusField = WM_APP + 0x49;

FormSpec DialogSpec(const Text& caption) {
  FormSpec spec;
  spec.caption = caption;
  spec.width = 360;
  spec.height = 150;
  spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  spec.exStyle = WS_EX_DLGMODALFRAME;
  spec.centred = true;
  return spec;
}

std::vector<ControlRow> DialogRows(const Text& prompt) {
  return {
      {.kind = &TransparentLabelKind, .name = "标签_提示", .x = 12, .y = 10, .width = 330, .height = 20,
       .text = prompt},
      {.kind = &RichEditKind, .name = "编辑框_输入", .x = 12, .y = 36, .width = 330, .height = 24,
       .exStyle = WS_EX_CLIENTEDGE},
      {.kind = &ButtonKind, .name = "按钮_确定", .x = 176, .y = 72, .width = 80, .height = 25,
       .text = "确定", .style = BS_DEFPUSHBUTTON},
      {.kind = &ButtonKind, .name = "按钮_取消", .x = 262, .y = 72, .width = 80, .height = 25,
       .text = "取消"},
  };
}

}  // namespace

InputDialog::InputDialog(const Text& caption, const Text& prompt, const Text& defaultText)
    : Form(DialogSpec(caption), DialogRows(prompt)), defaultText_(defaultText) {
  Bind(Event::Created, &InputDialog::OnDialogCreated);
  Bind("按钮_确定", Event::Clicked, &InputDialog::OnOk);
  Bind("按钮_取消", Event::Clicked, &InputDialog::OnCancel);
  Bind("编辑框_输入", Event::KeyDown, &InputDialog::OnFieldKey);
  BindMessage(kFocusField, [this](WPARAM, LPARAM) -> LRESULT {
    SetFocus(ControlHandle("编辑框_输入"));
    return 0;
  });
}

std::optional<Text> InputDialog::Run(HWND owner) {
  // Cleared first, so that a second Run, or a window closed without OK, gives no answer instead of
  // the one before.
  result_.reset();
  ShowModal(owner);
  return result_;
}

void InputDialog::OnDialogCreated() {
  auto* field = FindAs<RichEdit>("编辑框_输入");
  if (!field) return;
  field->SetText(defaultText_);
  // Selects the whole default text (for "abc", from 0 to 3), so that typing replaces it.
  field->SetSelection(0, field->CharCount());
  PostMessageW(Handle(), kFocusField, 0, 0);
}

void InputDialog::OnOk() {
  // Read before Destroy, while the field still exists.
  result_ = GetText("编辑框_输入");
  Destroy();
}

void InputDialog::OnCancel() {
  result_.reset();
  Destroy();
}

void InputDialog::OnFieldKey(const EventArgs& args) {
  // Posted: the field is inside its own key message and must not be
  // destroyed there.
  if (args.key == VK_RETURN) PostMessageW(ControlHandle("按钮_确定"), BM_CLICK, 0, 0);
  if (args.key == VK_ESCAPE) PostMessageW(ControlHandle("按钮_取消"), BM_CLICK, 0, 0);
}

std::optional<Text> AskForText(HWND owner, const Text& caption, const Text& prompt,
                               const Text& defaultText) {
  InputDialog dialog(caption, prompt, defaultText);
  return dialog.Run(owner);
}

}  // namespace corvala::forms
