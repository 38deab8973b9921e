#include "framework/forms/large_text_box.h"

#include <Scintilla.h>

#include <cstdlib>

namespace corvala::forms {

const ControlKind LargeTextBoxKind{
    "large text box", []() -> std::unique_ptr<Control> { return std::make_unique<LargeTextBox>(); }};

bool LargeTextBox::Build(const ControlSite& site) {
  if (!RegisterScintillaEditor()) return false;
  ControlRow textless = site.row;
  textless.text.clear();  // a window text would arrive as UTF-16: set below as bytes
  ControlSite own{site.form, site.parent, textless, site.id, site.font};
  if (!AttachSubclass(this, CreateChildWindow(own, L"Scintilla", WS_TABSTOP, nullptr))) return false;
  Send(SCI_SETCODEPAGE, kCodePageGbk);
  Send(SCI_SETEOLMODE, SC_EOL_CRLF);  // Enter gives CR LF, as in an edit box
  Send(SCI_SETMARGINS, 0);
  Send(SCI_SETWRAPMODE, SC_WRAP_WORD);
  Send(SCI_SETHSCROLLBAR, FALSE);
  Send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
  if (site.font) UseFont(site.font);
  Send(SCI_SETSELFORE, TRUE, static_cast<LPARAM>(GetSysColor(COLOR_HIGHLIGHTTEXT)));
  Send(SCI_SETSELBACK, TRUE, static_cast<LPARAM>(GetSysColor(COLOR_HIGHLIGHT)));
  if (!site.row.text.empty()) SetBoxText(site.row.text);
  return true;
}

void LargeTextBox::UseFont(HFONT font) {
  // Scintilla draws with the fonts of its styles, not the one WM_SETFONT
  // gives: the default style takes the form's face and pixel height.
  LOGFONTW face{};
  if (!GetObjectW(font, sizeof(face), &face)) return;
  const std::string name = TextToUtf8(FromWide(face.lfFaceName));
  Send(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<LPARAM>(name.c_str()));
  if (face.lfHeight != 0) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // Sizes in hundredths of a point.
    Send(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, MulDiv(std::abs(face.lfHeight), 72 * 100, dpi));
  }
  Send(SCI_STYLESETCHARACTERSET, STYLE_DEFAULT, SC_CHARSET_GB2312);
  Send(SCI_STYLECLEARALL);
}

void LargeTextBox::SetBoxText(const Text& text) {
  Send(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Send(SCI_EMPTYUNDOBUFFER);
}

LRESULT LargeTextBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETTEXT) {
    // Scintilla would read the UTF-16 text of a W window as bytes.
    const auto* wide = reinterpret_cast<const wchar_t*>(lParam);
    SetBoxText(wide ? FromWide(wide) : Text());
    return TRUE;
  }
  TranslateInput(msg, wParam, lParam);
  return DefSubclassProc(Handle(), msg, wParam, lParam);
}

}  // namespace corvala::forms
