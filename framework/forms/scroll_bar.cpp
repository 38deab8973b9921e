/*
 * Keeps a system scroll bar's range, steps and position in the object and copies them onto the bar
 * through ShowThumb. Each move the bar reports to OnScroll is worked out from the stored position
 * and steps, clamped to the range, and fired as PositionChanged only when it differs; SetRange and
 * SetPosition from code redraw the thumb but fire nothing.
 */
#include "framework/forms/scroll_bar.h"

#include <algorithm>

namespace corvala::forms {

const ControlKind ScrollBarKind{
    "scroll bar", []() -> std::unique_ptr<Control> { return std::make_unique<ScrollBar>(); }};

bool ScrollBar::Build(const ControlSite& site) {
  DWORD style = (site.row.style & SBS_HORZ) ? SBS_HORZ : SBS_VERT;
  if (!AttachSubclass(this, CreateChildWindow(site, L"SCROLLBAR", style | WS_TABSTOP, nullptr))) {
    return false;
  }
  ShowThumb();
  return true;
}

LRESULT ScrollBar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  TranslateInput(msg, wParam, lParam);
  return DefSubclassProc(Handle(), msg, wParam, lParam);
}

void ScrollBar::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum shrinks the range to the minimum alone: SetRange(10, 5) stores
  // 10..10.
  maximum_ = std::max(minimum, maximum);
  ShowThumb();
}

void ScrollBar::SetSteps(int line, int page) {
  line_ = std::max(line, 1);
  page_ = std::max(page, 1);
}

void ScrollBar::SetPosition(int position) {
  position_ = std::max(position, 0);
  ShowThumb();
}

void ScrollBar::ShowThumb() {
  if (!Handle()) return;
  // No page size for the thumb: the system would keep the bar's own moves
  // below maximum - page + 1, short of the range's end.
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_POS, minimum_, maximum_, 0, position_, 0};
  SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

void ScrollBar::OnScroll(int code) {
  int next = position_;
  switch (code) {
    case SB_LINEUP: next -= line_; break;
    case SB_LINEDOWN: next += line_; break;
    case SB_PAGEUP: next -= page_; break;
    case SB_PAGEDOWN: next += page_; break;
    case SB_TOP: next = minimum_; break;
    case SB_BOTTOM: next = maximum_; break;
    // Both drag codes take the new place from the bar's track position, not from the stored one.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(Handle(), SB_CTL, &info);
      next = info.nTrackPos;
      break;
    }
    default: return;  // SB_ENDSCROLL
  }
  // Clamping keeps the bar's own moves in range: position 95 with a page of 10 in 0..100 gives
  // 105, stored as 100; a result equal to the old position fires nothing.
  next = std::clamp(next, minimum_, maximum_);
  if (next == position_) return;
  position_ = next;
  ShowThumb();
  EventArgs args;
  args.position = position_;
  Fire(Event::PositionChanged, args);
}

}  // namespace corvala::forms
