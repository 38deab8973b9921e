#include "http_tool/reply_box_fill.h"

#include <richedit.h>

#include <algorithm>

#include "framework/forms/rich_edit.h"

namespace corvala {
namespace {

// A slice should go in within about this time, so that a message to the
// window waits no longer; the slice size follows what the box manages.
constexpr double kSliceTargetMs = 80;
constexpr std::size_t kFirstSlice = 64 * 1024;
constexpr std::size_t kSmallestSlice = 8 * 1024;
constexpr std::size_t kLargestSlice = 1024 * 1024;
// How far past the wanted end a line break is looked for.
constexpr std::size_t kLineLookAhead = 4096;
constexpr LPARAM kUsualUndoLimit = 100;

double NowMs() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

std::size_t SliceEnd(const std::wstring& text, std::size_t from, std::size_t wanted) {
  const std::size_t size = text.size();
  std::size_t end = std::min(size, from + std::max<std::size_t>(wanted, 1));
  if (end == size) return end;
  const std::size_t limit = std::min(size, end + kLineLookAhead);
  const std::size_t lineFeed = text.find(L'\n', end - 1);
  if (lineFeed != std::wstring::npos && lineFeed < limit) return lineFeed + 1;
  // No line break near: cut where no pair is split.
  while (end > from + 1 && ((text[end - 1] == L'\r' && text[end] == L'\n') ||
                            (text[end] >= 0xDC00 && text[end] <= 0xDFFF))) {
    --end;
  }
  return end;
}

void RichEditFill::Start(HWND box, std::wstring text) {
  Drop();
  box_ = box;
  text_ = std::move(text);
  at_ = 0;
  slice_ = kFirstSlice;
  // Undo would record every inserted run, memory the box never gives back.
  SendMessageW(box_, EM_SETUNDOLIMIT, 0, 0);
  SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
  PutSlice(false);
  CHARRANGE start{0, 0};
  SendMessageW(box_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
  SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(box_, nullptr, TRUE);
  if (!Pending()) Drop();
}

bool RichEditFill::Step() {
  if (!Pending()) return false;
  if (!IsWindow(box_)) {
    Drop();
    return false;
  }
  // Added at the end behind the user's back: the caret and the view are
  // put back where they were, and nothing is drawn until then.
  SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
  CHARRANGE selection{0, 0};
  SendMessageW(box_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  POINT view{0, 0};
  SendMessageW(box_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&view));
  GETTEXTLENGTHEX ask{GTL_DEFAULT, 1200};
  const auto end = static_cast<LONG>(SendMessageW(box_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0));
  CHARRANGE atEnd{end, end};
  SendMessageW(box_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&atEnd));
  PutSlice(true);
  SendMessageW(box_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  SendMessageW(box_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&view));
  SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(box_, nullptr, FALSE);
  if (Pending()) return true;
  Drop();
  return false;
}

void RichEditFill::PutSlice(bool atEnd) {
  const std::size_t end = SliceEnd(text_, at_, slice_);
  const double start = NowMs();
  forms::StreamPlainText(box_, text_.data() + at_, end - at_, atEnd);
  const double took = NowMs() - start;
  at_ = end;
  if (took < kSliceTargetMs / 2) slice_ = std::min(kLargestSlice, slice_ * 2);
  if (took > kSliceTargetMs * 2) slice_ = std::max(kSmallestSlice, slice_ / 2);
}

void RichEditFill::Drop() {
  if (box_ && IsWindow(box_)) SendMessageW(box_, EM_SETUNDOLIMIT, kUsualUndoLimit, 0);
  box_ = nullptr;
  text_.clear();
  text_.shrink_to_fit();
  at_ = 0;
}

}  // namespace corvala
