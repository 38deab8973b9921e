#include "framework/forms/rich_edit.h"

#include <commdlg.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

namespace corvala::forms {
namespace {

// Loaded once and kept: the classes live as long as their library does.
const wchar_t* RichEditClass() {
  static const wchar_t* name = [] () -> const wchar_t* {
    if (LoadLibraryW(L"msftedit.dll")) return L"RICHEDIT50W";
    if (LoadLibraryW(L"riched20.dll")) return L"RichEdit20W";
    return nullptr;
  }();
  return name;
}

struct StreamSource {
  const wchar_t* data;
  size_t bytes;
  size_t done;
};

DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  size_t count = std::min(source->bytes - source->done, static_cast<size_t>(wanted));
  count -= count % sizeof(wchar_t);
  // Wine's box reads a CR that ends one piece and the LF that starts the
  // next as two line breaks: a piece never ends between them.
  const size_t last = (source->done + count) / sizeof(wchar_t);
  if (count > sizeof(wchar_t) && source->done + count < source->bytes && source->data[last - 1] == L'\r') {
    count -= sizeof(wchar_t);
  }
  std::memcpy(buffer, reinterpret_cast<const char*>(source->data) + source->done, count);
  source->done += count;
  *given = static_cast<LONG>(count);
  return 0;
}

}  // namespace

void StreamPlainText(HWND box, const wchar_t* text, size_t length, bool atSelection) {
  StreamSource source{text, length * sizeof(wchar_t), 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
  const WPARAM format = SF_TEXT | SF_UNICODE | (atSelection ? SFF_SELECTION : 0);
  SendMessageW(box, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
}

const ControlKind RichEditKind{
    "rich edit", []() -> std::unique_ptr<Control> { return std::make_unique<RichEdit>(); }};

bool RichEdit::Build(const ControlSite& site) {
  const wchar_t* className = RichEditClass();
  if (!className) return false;
  DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
  if (site.row.style & ES_MULTILINE) style = WS_TABSTOP | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN;
  ControlRow plain = site.row;
  plain.text.clear();  // set below as plain text, never read as RTF
  ControlSite own{site.form, site.parent, plain, site.id, site.font};
  if (!AttachSubclass(this, CreateChildWindow(own, className, style, nullptr))) return false;
  // The default limit is 32767 characters; replies are longer.
  SendMessageW(Handle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
  if (!site.row.text.empty()) SetText(site.row.text);
  return true;
}

LRESULT RichEdit::SetPlainText(const wchar_t* text) {
  // WM_SETTEXT reads a text that starts with "{\rtf" as RTF; a reply or a
  // typed text must show as it is, so it is streamed in as plain text.
  const wchar_t* shown = text ? text : L"";
  StreamPlainText(Handle(), shown, std::wcslen(shown), false);
  return TRUE;
}

LRESULT RichEdit::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Handle();
  if (msg == WM_SETTEXT) return SetPlainText(reinterpret_cast<const wchar_t*>(lParam));
  if (msg == WM_GETTEXTLENGTH) {
    // Counted as WM_GETTEXT gives it: line breaks as CR LF.
    GETTEXTLENGTHEX ask{GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
    return SendMessageW(hwnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0);
  }
  if (msg == WM_GETTEXT) {
    if (wParam == 0) return 0;
    GETTEXTEX ask{static_cast<DWORD>(wParam * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr};
    return SendMessageW(hwnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&ask), lParam);
  }
  TranslateInput(msg, wParam, lParam);
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

CharRange RichEdit::Selection() const {
  CHARRANGE range{0, 0};
  if (Handle()) SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return CharRange{range.cpMin, range.cpMax - range.cpMin};
}

void RichEdit::SetSelection(long start, long length) {
  // Kept inside the text: past its end the control would take in the
  // paragraph mark it keeps after the last character.
  const long count = CharCount();
  start = std::clamp(start, 0L, count);
  const long end = std::clamp(start + length, 0L, count);
  CHARRANGE range{start, end};
  SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void RichEdit::ScrollToCaret() { SendMessageW(Handle(), EM_SCROLLCARET, 0, 0); }

void RichEdit::SetReadOnly(bool readOnly) {
  SendMessageW(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

bool RichEdit::IsReadOnly() const {
  return Handle() && (GetWindowLongW(Handle(), GWL_STYLE) & ES_READONLY) != 0;
}

long RichEdit::CharCount() const {
  GETTEXTLENGTHEX ask{GTL_PRECISE | GTL_NUMCHARS, 1200};
  return static_cast<long>(SendMessageW(Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0));
}

std::optional<long> RichEdit::Search(const Text& what, long from, long to, bool down,
                                       bool matchCase, bool wholeWord) const {
  if (!Handle() || what.empty()) return std::nullopt;
  std::wstring wide = ToWide(what);
  FINDTEXTEXW find{};
  find.chrg.cpMin = from;
  find.chrg.cpMax = to;
  find.lpstrText = wide.c_str();
  WPARAM flags = (down ? FR_DOWN : 0) | (matchCase ? FR_MATCHCASE : 0) | (wholeWord ? FR_WHOLEWORD : 0);
  LRESULT at = SendMessageW(Handle(), EM_FINDTEXTEXW, flags, reinterpret_cast<LPARAM>(&find));
  if (at < 0) return std::nullopt;
  return static_cast<long>(at);
}

void RichEdit::OnCommand(int notifyCode) {
  if (notifyCode == EN_CHANGE) Fire(Event::TextChanged);
}

LRESULT RichEdit::OnNotify(const NMHDR& header) {
  if (header.code == EN_SELCHANGE) {
    const auto& change = reinterpret_cast<const SELCHANGE&>(header);
    EventArgs args;
    args.position = change.chrg.cpMin;
    Fire(Event::SelectionChanged, args);
  }
  return 0;
}

}  // namespace corvala::forms
