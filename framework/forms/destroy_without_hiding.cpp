/*
 * Collects every window of the current thread owned, directly or through other owned windows, by
 * the given one. It clears WS_VISIBLE from their styles and from its own, then destroys the owner,
 * which takes the owned windows with it.
 */
#include "framework/forms/destroy_without_hiding.h"

#include <vector>

namespace corvala::forms {
namespace {

bool IsOwnedBy(HWND window, HWND owner) {
  // Walks the whole owner chain, so a window owned by an owned window is found too.
  for (HWND up = GetWindow(window, GW_OWNER); up; up = GetWindow(up, GW_OWNER)) {
    if (up == owner) return true;
  }
  return false;
}

struct OwnedSearch {
  HWND owner;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<OwnedSearch*>(search);
  if (IsOwnedBy(window, s->owner)) s->found.push_back(window);
  return TRUE;
}

void DropVisibleStyle(HWND window) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  // Only the style bit changes; the window stays on screen until it is destroyed.
  if (style & WS_VISIBLE) SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
}

}  // namespace

void DestroyWithoutHiding(HWND window) {
  if (!IsWindow(window)) return;
  // The owned windows go with their owner, each hidden first unless told.
  OwnedSearch search{window, {}};
  EnumThreadWindows(GetCurrentThreadId(), &CollectOwned, reinterpret_cast<LPARAM>(&search));
  for (HWND owned : search.found) DropVisibleStyle(owned);
  DropVisibleStyle(window);
  DestroyWindow(window);
}

}  // namespace corvala::forms
