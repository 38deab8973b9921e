/*
 * A Scintilla-based reply box that shows very long lines in pieces. Prepare inserts CR LF before
 * each piece start found by PieceStarts; ShowPrepared puts that shown text into the editor and
 * keeps the real reply in held_, with the starts in pieceStarts_. A window subclass then answers
 * text, length, position and copy messages from held_, mapping positions with ShownFromHeld and
 * HeldFromShown. It also turns edit-box selection messages, counted in GBK characters, into the
 * editor's byte positions. While settingShown_ is set, the class's own messages pass to the editor
 * untranslated.
 */
#include "http_tool/reply_text_box.h"

#include <Scintilla.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "framework/clipboard_text.h"

namespace corvala {
namespace {

constexpr UINT_PTR kPositionSubclassId = 0x52504F53;
// A line longer than this is shown in pieces of about the second size: a
// piece lays out in milliseconds, and the pieces wrap while the window is
// idle, as lines of any text do.
constexpr size_t kPiecedLineBytes = 256 * 1024;
constexpr size_t kPieceBytes = 16 * 1024;

}  // namespace

// Makes the box available under the kind name "reply text box"; each request for the kind builds a
// new ReplyTextBox.
const forms::ControlKind ReplyTextBoxKind{
    "reply text box", []() -> std::unique_ptr<forms::Control> { return std::make_unique<ReplyTextBox>(); }};

bool ReplyTextBox::Build(const forms::ControlSite& site) {
  if (!LargeTextBox::Build(site)) return false;
  // Scintilla answers the edit messages in bytes; this subclass, put on
  // after the box's own, sees them first.
  if (!SetWindowSubclass(Handle(), CharacterPositions, kPositionSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    return false;
  }
  // The row's text went in unpieced: it is set again as a reply.
  if (!site.row.text.empty()) ReplaceText(site.row.text);
  return true;
}

LRESULT CALLBACK ReplyTextBox::CharacterPositions(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                  DWORD_PTR self) {
  auto* box = reinterpret_cast<ReplyTextBox*>(self);
  // Only this box's window is translated, and not while the class itself is talking to the editor
  // in shown positions.
  if (box->Handle() == hwnd && !box->settingShown_) {
    LRESULT result = 0;
    if (box->OnPiecesMessage(msg, wParam, lParam, result)) return result;
  }
  switch (msg) {
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_EXGETSEL:
    case EM_EXSETSEL:
      if (box->Handle() == hwnd) return box->OnEditMessage(msg, wParam, lParam);
      break;
    case WM_NCDESTROY:
      // The subclass removes itself on the window's last message, which DefSubclassProc still
      // passes on.
      RemoveWindowSubclass(hwnd, CharacterPositions, kPositionSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

LRESULT ReplyTextBox::OnEditMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == EM_GETSEL || msg == EM_EXGETSEL) {
    const CharRange range = Selection();
    const DWORD start = static_cast<DWORD>(range.start);
    const DWORD end = static_cast<DWORD>(range.start + range.length);
    if (msg == EM_EXGETSEL) {
      if (auto* out = reinterpret_cast<CHARRANGE*>(lParam)) *out = CHARRANGE{range.start, range.start + range.length};
      return 0;
    }
    if (auto* out = reinterpret_cast<DWORD*>(wParam)) *out = start;
    if (auto* out = reinterpret_cast<DWORD*>(lParam)) *out = end;
    // As an edit box answers: -1 when a position does not fit 16 bits.
    return end > 0xFFFF ? -1 : MAKELRESULT(start, end);
  }
  long anchor = 0;
  long caret = 0;
  if (msg == EM_SETSEL) {
    // Going through int makes a WPARAM or LPARAM of -1 a negative position.
    anchor = static_cast<long>(static_cast<int>(wParam));
    caret = static_cast<long>(static_cast<int>(lParam));
  } else {
    const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
    if (!range) return 0;
    anchor = range->cpMin;
    caret = range->cpMax;
  }
  if (anchor < 0) {
    // A start of -1 takes the selection away and leaves the caret.
    const auto at = static_cast<long>(Send(SCI_GETCURRENTPOS));
    SelectBytes(at, at);
  } else {
    // Character counts become byte offsets; a negative caret selects to the content's end, since
    // ToByte then gives its size.
    SelectBytes(ToByte(anchor), ToByte(caret));
  }
  if (msg != EM_EXSETSEL) return 0;
  // EM_EXSETSEL answers with the line of the new start. When pieced, the start comes back through
  // the subclass as a held offset, so it is mapped to a shown one, the position the editor's lines
  // count in.
  return Send(SCI_LINEFROMPOSITION, ShownFromHeld(static_cast<size_t>(Send(SCI_GETSELECTIONSTART))));
}

bool ReplyTextBox::OnPiecesMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // A text set from anywhere is pieced as a reply is.
  if (msg == WM_SETTEXT || msg == SCI_SETTEXT) {
    if (msg == WM_SETTEXT) {
      const auto* wide = reinterpret_cast<const wchar_t*>(lParam);
      ReplaceText(wide ? FromWide(wide) : Text());
    } else {
      const auto* bytes = reinterpret_cast<const char*>(lParam);
      ReplaceText(bytes ? Text(bytes) : Text());
    }
    // WM_SETTEXT reports success with TRUE, SCI_SETTEXT with 0.
    result = msg == WM_SETTEXT ? TRUE : 0;
    return true;
  }
  // Unpieced, the shown and held texts are the same, so the editor answers the rest itself.
  if (!ShowsPieces()) return false;
  auto shownPosition = [&](UINT get) {
    // The flag lets this Send reach the editor, whose shown position is then mapped to a held
    // offset.
    settingShown_ = true;
    const auto shown = static_cast<size_t>(std::max<LRESULT>(0, Send(get)));
    settingShown_ = false;
    return static_cast<LRESULT>(HeldFromShown(shown));
  };
  switch (msg) {
    case SCI_GETLENGTH:
    case SCI_GETTEXTLENGTH:
      result = static_cast<LRESULT>(held_.size());
      return true;
    case SCI_GETCHARACTERPOINTER:
      result = reinterpret_cast<LRESULT>(held_.c_str());
      return true;
    case SCI_GETTEXT: {
      auto* out = reinterpret_cast<char*>(lParam);
      if (!out) {
        result = static_cast<LRESULT>(held_.size());
        return true;
      }
      // wParam counts the zero too: with 5 and a held "abcdef", "abcd" and a zero go out and 4 is
      // returned; with 0 nothing is written.
      const size_t room = wParam > 0 ? static_cast<size_t>(wParam) - 1 : 0;
      const size_t copied = std::min(room, held_.size());
      std::memcpy(out, held_.data(), copied);
      if (wParam > 0) out[copied] = '\0';
      result = static_cast<LRESULT>(copied);
      return true;
    }
    case WM_GETTEXTLENGTH:
      // Asked again and again by a program that waits for a long reply.
      if (!wideLength_) wideLength_ = ToWide(held_).size();
      result = static_cast<LRESULT>(*wideLength_);
      return true;
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<wchar_t*>(lParam);
      if (!out || wParam == 0) {
        result = 0;
        return true;
      }
      const std::wstring wide = ToWide(held_);
      // wParam is the room in wide characters, including the zero; the text is cut to fit.
      const size_t copied = std::min(static_cast<size_t>(wParam) - 1, wide.size());
      std::memcpy(out, wide.data(), copied * sizeof(wchar_t));
      out[copied] = L'\0';
      result = static_cast<LRESULT>(copied);
      return true;
    }
    case SCI_GETSELECTIONSTART:
    case SCI_GETSELECTIONEND:
    case SCI_GETCURRENTPOS:
    case SCI_GETANCHOR:
      result = shownPosition(msg);
      return true;
    case SCI_SETSEL: {
      // -1 stands for the end, in the editor's positions too.
      auto shown = [&](LPARAM held) {
        return held < 0 ? held : static_cast<LPARAM>(ShownFromHeld(static_cast<size_t>(held)));
      };
      settingShown_ = true;
      result = Send(SCI_SETSEL, static_cast<WPARAM>(shown(static_cast<LPARAM>(wParam))), shown(lParam));
      settingShown_ = false;
      return true;
    }
    case SCI_GETSELTEXT:
    case EM_GETSELTEXT: {
      // Both ends are held offsets, and the end is never before the start.
      const auto [start, end] = SelectedHeld();
      result = CopyHeld(start, end, reinterpret_cast<char*>(lParam));
      return true;
    }
    case SCI_GETTEXTRANGE:
    case EM_GETTEXTRANGE: {
      // Both take a character range in the editor's positions: bytes.
      auto* range = reinterpret_cast<Sci_TextRange*>(lParam);
      result = range ? CopyHeld(range->chrg.cpMin, range->chrg.cpMax, range->lpstrText) : 0;
      return true;
    }
    case SCI_GETTEXTRANGEFULL: {
      auto* range = reinterpret_cast<Sci_TextRangeFull*>(lParam);
      result = range ? CopyHeld(range->chrg.cpMin, range->chrg.cpMax, range->lpstrText) : 0;
      return true;
    }
    case WM_COPY:
    case SCI_COPY:
      // Copies the held bytes, so the pieces' inserted line breaks never reach the clipboard.
      CopySelection();
      result = 0;
      return true;
    case WM_KEYDOWN:
      // The editor copies what it shows, the pieces' own line breaks too.
      if (GetKeyState(VK_CONTROL) < 0 && (wParam == 'C' || wParam == VK_INSERT)) {
        CopySelection();
        result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

size_t ReplyTextBox::ShownFromHeld(size_t held) const {
  // Counts the piece starts at or before `held`; each adds its CR LF. With starts {100, 200}, held
  // 150 shows at 152, and held 200 shows at 204, just after the second CR LF.
  const auto before = std::upper_bound(pieceStarts_.begin(), pieceStarts_.end(), held);
  return held + 2 * static_cast<size_t>(before - pieceStarts_.begin());
}

size_t ReplyTextBox::HeldFromShown(size_t shown) const {
  // The CR LF before piece i stands at pieceStarts_[i] + 2 i.
  size_t low = 0;
  size_t high = pieceStarts_.size();
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (pieceStarts_[mid] + 2 * mid < shown) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // With starts {100, 200}, shown 101 lies inside the first CR LF and maps to 100, the piece's
  // start; shown 152 maps to 150.
  if (low > 0 && shown < pieceStarts_[low - 1] + 2 * low) return pieceStarts_[low - 1];  // inside a CR LF
  return shown - 2 * low;
}

std::pair<size_t, size_t> ReplyTextBox::SelectedHeld() const {
  const auto start = static_cast<size_t>(std::max<LRESULT>(0, Send(SCI_GETSELECTIONSTART)));
  const auto end = static_cast<size_t>(std::max<LRESULT>(0, Send(SCI_GETSELECTIONEND)));
  // Both ends are clamped to held_'s size; an end before the start is taken as the start, giving
  // an empty range.
  return {std::min(start, held_.size()), std::min(std::max(start, end), held_.size())};
}

LRESULT ReplyTextBox::CopyHeld(std::ptrdiff_t start, std::ptrdiff_t end, char* out) const {
  // As the editor reads a range: an end of -1 is the text's end, and the
  // bytes go out with a zero after them.
  const auto size = static_cast<std::ptrdiff_t>(held_.size());
  // With a held size of 10, start 3 and end -1 copy 7 bytes; `out` needs room for the length plus
  // the zero. A null `out` only measures.
  if (end < 0 || end > size) end = size;
  start = std::clamp<std::ptrdiff_t>(start, 0, end);
  const auto length = static_cast<size_t>(end - start);
  if (out) {
    std::memcpy(out, held_.data() + start, length);
    out[length] = '\0';
  }
  return static_cast<LRESULT>(length);
}

void ReplyTextBox::CopySelection() const {
  const auto [start, end] = SelectedHeld();
  // An empty selection leaves the clipboard as it was.
  if (end > start) PutClipboardText(Handle(), held_.substr(start, end - start));
}

std::string_view ReplyTextBox::Content() const {
  const auto length = static_cast<size_t>(std::max<LRESULT>(0, Send(SCI_GETLENGTH)));
  const auto* bytes = reinterpret_cast<const char*>(Send(SCI_GETCHARACTERPOINTER));
  return bytes ? std::string_view(bytes, length) : std::string_view();
}

long ReplyTextBox::ToByte(long chars) const {
  const std::string_view text = Content();
  // A negative count means the end of the content.
  if (chars < 0) return static_cast<long>(text.size());
  return static_cast<long>(GbkByteOffset(text, static_cast<int>(std::min<long>(chars, 0x7FFFFFFF))));
}

void ReplyTextBox::SelectBytes(long anchor, long caret) { Send(SCI_SETSEL, anchor, caret); }

ReplyTextBox::ShownText ReplyTextBox::Prepare(Text text) {
  ShownText prepared;
  // The reply ends at its first zero byte, so neither the held nor the shown text carries one.
  text.resize(std::strlen(text.c_str()));
  prepared.pieceStarts = PieceStarts(text, kPiecedLineBytes, kPieceBytes);
  // Without piece starts, shown stays empty and ShowPrepared puts held in as it is.
  if (!prepared.pieceStarts.empty()) {
    prepared.shown.reserve(text.size() + 2 * prepared.pieceStarts.size());
    size_t from = 0;
    for (size_t start : prepared.pieceStarts) {
      prepared.shown.append(text, from, start - from);
      // One CR LF goes before every piece start, so a held byte moves 2 further for each start at
      // or before it, as ShownFromHeld counts.
      prepared.shown += "\r\n";
      from = start;
    }
    prepared.shown.append(text, from, Text::npos);
  }
  prepared.held = std::move(text);
  return prepared;
}

void ReplyTextBox::ShowPrepared(ShownText text) {
  settingShown_ = true;
  // Read-only is lifted so the text can be set, and undo collection is off so the replaced text is
  // not recorded.
  Send(SCI_SETREADONLY, FALSE);
  Send(SCI_SETUNDOCOLLECTION, FALSE);
  held_.clear();
  pieceStarts_.clear();
  wideLength_.reset();
  if (text.pieceStarts.empty()) {
    SetBoxText(text.held);
  } else {
    SetBoxText(text.shown);
    // held_ and pieceStarts_ stay empty when the text is unpieced; the editor's own text is then
    // the reply.
    held_ = std::move(text.held);
    pieceStarts_ = std::move(text.pieceStarts);
  }
  Send(SCI_SETUNDOCOLLECTION, TRUE);
  // Typed into, the pieces would no longer be the reply; nor may the
  // editor's own menu copy them with their line breaks.
  Send(SCI_SETREADONLY, ShowsPieces());
  Send(SCI_USEPOPUP, ShowsPieces() ? SC_POPUP_NEVER : SC_POPUP_ALL);
  settingShown_ = false;
}

bool ReplyTextBox::IsEmpty() const { return Send(SCI_GETLENGTH) <= 0; }

CharRange ReplyTextBox::Selection() const {
  const std::string_view text = Content();
  // Byte positions become GBK character counts, both clamped to the content: with "a", one
  // double-byte character and "b", bytes 1 to 3 give start 1 and length 1.
  const auto start = static_cast<size_t>(Send(SCI_GETSELECTIONSTART));
  const auto end = static_cast<size_t>(Send(SCI_GETSELECTIONEND));
  const std::string_view before = text.substr(0, std::min(start, text.size()));
  const std::string_view selected = text.substr(before.size(), std::min(end, text.size()) - before.size());
  return CharRange{GbkCharCount(before), GbkCharCount(selected)};
}

void ReplyTextBox::SetSelection(CharRange range) {
  const std::string_view text = Content();
  // A negative start or length counts as 0; the end is counted in characters from the start byte.
  const size_t start = GbkByteOffset(text, std::max(0, range.start));
  const size_t end = start + GbkByteOffset(text.substr(start), std::max(0, range.length));
  SelectBytes(static_cast<long>(start), static_cast<long>(end));
}

void ReplyTextBox::ScrollToCaret() { Send(SCI_SCROLLCARET); }

}  // namespace corvala
