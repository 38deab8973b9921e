#include "framework/forms/large_text_box.h"

#include <Scintilla.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace corvala::forms {

namespace {

// Scintilla wraps a set text in idle steps of about 128 KB, but never less
// than one whole line: a line of millions of characters (a Base64 or URL
// form of a whole file) is laid out in one step of a quarter of a second or
// more, and the window does not answer meanwhile. A text holding a line
// longer than this is wrapped whole as it is set instead, so that once it
// shows the box answers at once; texts of shorter lines (however many) are
// still wrapped in the idle steps, a page at a time.
constexpr size_t kWrapAtOnceLineBytes = 256 * 1024;

// The longest line of `text` in bytes; lines end at CR, LF or CR LF, as in
// the editor.
size_t LongestLineBytes(const char* text, size_t size) {
  size_t longest = 0;
  const char* const end = text + size;
  const char* line = text;
  while (line < end) {
    const char* lf = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
    const char* cr = static_cast<const char*>(std::memchr(line, '\r', static_cast<size_t>((lf ? lf : end) - line)));
    const char* lineEnd = cr ? cr : (lf ? lf : end);
    longest = std::max(longest, static_cast<size_t>(lineEnd - line));
    line = lineEnd + 1;
  }
  return longest;
}

}  // namespace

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
  const bool wrapAtOnce = LongestLineBytes(text.c_str(), std::strlen(text.c_str())) > kWrapAtOnceLineBytes;
  // The box keeps the layouts of a page of lines; of a text wrapped at once
  // it keeps every line's (about ten bytes a character): laying one of its
  // long lines out again when the reader scrolls to it would hold the
  // window as long as wrapping it did. Set before the text, so that the
  // layouts of the text before are dropped first.
  Send(SCI_SETLAYOUTCACHE, wrapAtOnce ? SC_CACHE_DOCUMENT : SC_CACHE_PAGE);
  Send(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Send(SCI_EMPTYUNDOBUFFER);
  if (!wrapAtOnce) return;
  // Wrapped, such a line needs the scroll bar. A text that fitted the box
  // unwrapped has none yet: showing it first lays the lines out once, at
  // the width they keep, instead of wrapping them again when the wrapping
  // has brought the bar and narrowed the box.
  ShowScrollBar(Handle(), SB_VERT, TRUE);
  // Making line 0 visible wraps every line still to wrap (and nothing else:
  // the box holds no folds and does not scroll). Should the wrapped text fit
  // after all (a very wide box), the bar goes and the second call wraps the
  // lines again at the wider width, at once rather than in each paint.
  Send(SCI_ENSUREVISIBLE, 0);
  Send(SCI_ENSUREVISIBLE, 0);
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
