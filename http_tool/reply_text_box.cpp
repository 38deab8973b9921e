#include "http_tool/reply_text_box.h"

#include <Scintilla.h>
#include <richedit.h>

#include <algorithm>

namespace corvala {
namespace {

constexpr UINT_PTR kPositionSubclassId = 0x52504F53;

}  // namespace

const forms::ControlKind ReplyTextBoxKind{
    "reply text box", []() -> std::unique_ptr<forms::Control> { return std::make_unique<ReplyTextBox>(); }};

bool ReplyTextBox::Build(const forms::ControlSite& site) {
  if (!LargeTextBox::Build(site)) return false;
  // Scintilla answers the edit messages in bytes; this subclass, put on
  // after the box's own, sees them first.
  return SetWindowSubclass(Handle(), CharacterPositions, kPositionSubclassId, reinterpret_cast<DWORD_PTR>(this)) != 0;
}

LRESULT CALLBACK ReplyTextBox::CharacterPositions(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                  DWORD_PTR self) {
  auto* box = reinterpret_cast<ReplyTextBox*>(self);
  switch (msg) {
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_EXGETSEL:
    case EM_EXSETSEL:
      if (box->Handle() == hwnd) return box->OnEditMessage(msg, wParam, lParam);
      break;
    case WM_NCDESTROY:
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
    SelectBytes(ToByte(anchor), ToByte(caret));
  }
  return msg == EM_EXSETSEL ? Send(SCI_LINEFROMPOSITION, Send(SCI_GETSELECTIONSTART)) : 0;
}

std::string_view ReplyTextBox::Content() const {
  const auto length = static_cast<size_t>(std::max<LRESULT>(0, Send(SCI_GETLENGTH)));
  const auto* bytes = reinterpret_cast<const char*>(Send(SCI_GETCHARACTERPOINTER));
  return bytes ? std::string_view(bytes, length) : std::string_view();
}

long ReplyTextBox::ToByte(long chars) const {
  const std::string_view text = Content();
  if (chars < 0) return static_cast<long>(text.size());
  return static_cast<long>(GbkByteOffset(text, static_cast<int>(std::min<long>(chars, 0x7FFFFFFF))));
}

void ReplyTextBox::SelectBytes(long anchor, long caret) { Send(SCI_SETSEL, anchor, caret); }

void ReplyTextBox::ReplaceText(const Text& text) {
  Send(SCI_SETUNDOCOLLECTION, FALSE);
  SetBoxText(text);
  Send(SCI_SETUNDOCOLLECTION, TRUE);
}

bool ReplyTextBox::IsEmpty() const { return Send(SCI_GETLENGTH) <= 0; }

CharRange ReplyTextBox::Selection() const {
  const std::string_view text = Content();
  const auto start = static_cast<size_t>(Send(SCI_GETSELECTIONSTART));
  const auto end = static_cast<size_t>(Send(SCI_GETSELECTIONEND));
  const std::string_view before = text.substr(0, std::min(start, text.size()));
  const std::string_view selected = text.substr(before.size(), std::min(end, text.size()) - before.size());
  return CharRange{GbkCharCount(before), GbkCharCount(selected)};
}

void ReplyTextBox::SetSelection(CharRange range) {
  const std::string_view text = Content();
  const size_t start = GbkByteOffset(text, std::max(0, range.start));
  const size_t end = start + GbkByteOffset(text.substr(start), std::max(0, range.length));
  SelectBytes(static_cast<long>(start), static_cast<long>(end));
}

void ReplyTextBox::ScrollToCaret() { Send(SCI_SCROLLCARET); }

}  // namespace corvala
