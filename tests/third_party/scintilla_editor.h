#pragma once
// An editor of the carried Scintilla for the tests, driven through its
// direct-call function as the tools do.
#include <windows.h>

#include <ILexer.h>
#include <Lexilla.h>
#include <Scintilla.h>

#include <string>

namespace corvala::test {

// The static build has no DllMain: the program registers the window
// classes once for its own module.
inline bool RegisterScintillaOnce() {
  static const bool registered = Scintilla_RegisterClasses(GetModuleHandleW(nullptr)) != 0;
  return registered;
}

class Editor {
 public:
  // A hidden editor, or a shown one (`style` WS_VISIBLE) that paints.
  explicit Editor(DWORD style = 0, int width = 400, int height = 200) {
    if (!RegisterScintillaOnce()) return;
    window_ = CreateWindowExW(0, L"Scintilla", L"", WS_POPUP | style, 0, 0, width, height, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_) return;
    function_ = reinterpret_cast<SciFnDirect>(SendMessageW(window_, SCI_GETDIRECTFUNCTION, 0, 0));
    pointer_ = SendMessageW(window_, SCI_GETDIRECTPOINTER, 0, 0);
  }
  ~Editor() {
    if (window_) DestroyWindow(window_);
  }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  bool ready() const { return function_ != nullptr && pointer_ != 0; }
  HWND window() const { return window_; }
  sptr_t Call(unsigned message, uptr_t w = 0, sptr_t l = 0) { return function_(pointer_, message, w, l); }
  sptr_t Call(unsigned message, uptr_t w, const char* text) {
    return Call(message, w, reinterpret_cast<sptr_t>(text));
  }
  void UseLexer(const char* name) { Call(SCI_SETILEXER, 0, reinterpret_cast<sptr_t>(CreateLexer(name))); }
  // The text as bytes, whatever they hold.
  void SetText(const std::string& text) {
    Call(SCI_CLEARALL);
    Call(SCI_APPENDTEXT, text.size(), text.data());
  }

 private:
  HWND window_ = nullptr;
  SciFnDirect function_ = nullptr;
  sptr_t pointer_ = 0;
};

}  // namespace corvala::test
