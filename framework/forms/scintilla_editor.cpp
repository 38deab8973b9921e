#include "framework/forms/scintilla_editor.h"

#include <Scintilla.h>

#include <algorithm>
#include <thread>

#include "framework/forms/form.h"

namespace corvala::forms {

const ControlKind ScintillaEditorKind{
    "code editor", []() -> std::unique_ptr<Control> { return std::make_unique<ScintillaEditor>(); }};

bool RegisterScintillaEditor() {
  static const bool registered = Scintilla_RegisterClasses(GetModuleHandleW(nullptr)) != 0;
  return registered;
}

bool ScintillaEditor::Build(const ControlSite& site) {
  if (!RegisterScintillaEditor()) return false;
  if (!AttachSubclass(this, CreateChildWindow(site, L"Scintilla", WS_TABSTOP, nullptr))) return false;
  // The suite's texts are GBK: without the code page a Chinese character
  // would show as two bytes and the caret could stop between them.
  Send(SCI_SETCODEPAGE, 936);
  // A line of megabytes (minified JSON, a bundled script) is then laid out
  // in parts on up to four threads; shorter lines stay on one.
  Send(SCI_SETLAYOUTTHREADS, std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
  return true;
}

LRESULT ScintillaEditor::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefSubclassProc(Handle(), msg, wParam, lParam);
}

LRESULT ScintillaEditor::Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return Handle() ? SendMessageW(Handle(), msg, wParam, lParam) : 0;
}

Text ScintillaEditor::EditorText() const {
  const LRESULT length = Send(SCI_GETLENGTH);
  if (length <= 0) return Text();
  Text text(static_cast<size_t>(length) + 1, '\0');
  Send(SCI_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string_view ScintillaEditor::EditorTextView() const {
  const LRESULT length = Send(SCI_GETLENGTH);
  // The editor closes its gap first, so the text is one run of bytes.
  const auto* text = reinterpret_cast<const char*>(Send(SCI_GETCHARACTERPOINTER));
  if (length <= 0 || !text) return {};
  return {text, static_cast<size_t>(length)};
}

void ScintillaEditor::SetEditorText(const Text& text) {
  Send(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT ScintillaEditor::OnNotify(const NMHDR& header) {
  if (header.code == SCN_MARGINCLICK) {
    const auto& note = reinterpret_cast<const SCNotification&>(header);
    EventArgs args;
    args.position = static_cast<intptr_t>(note.position);
    args.margin = note.margin;
    Fire(Event::MarginClick, args);
  }
  return 0;
}

}  // namespace corvala::forms
