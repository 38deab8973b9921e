#include "framework/forms/parent_link.h"

#include <commctrl.h>

namespace corvala::forms {
namespace {

constexpr UINT_PTR kForwardSubclassId = 0x466F7277;  // distinct from a kind's own subclass

LRESULT CALLBACK ForwardThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR data) {
  HWND form = reinterpret_cast<HWND>(data);
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
      if (IsWindow(form)) return SendMessageW(form, msg, wParam, lParam);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // From a scroll bar control inside; the container's own bars stay its own.
      if (lParam && IsWindow(form)) return SendMessageW(form, msg, wParam, lParam);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, ForwardThunk, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void PaintParentBackground(HWND child, HDC dc, const RECT& area) {
  HWND parent = GetParent(child);
  if (!parent) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  // The parent paints in its own coordinates: shift the origin so that its
  // picture lines up under the child.
  POINT offset{0, 0};
  MapWindowPoints(child, parent, &offset, 1);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  POINT old{};
  OffsetWindowOrgEx(dc, offset.x, offset.y, &old);
  SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  SetWindowOrgEx(dc, old.x, old.y, nullptr);
}

bool ForwardNotifications(HWND container, HWND form) {
  if (!container || !form || container == form) return false;
  // A second call for the same container only renews the reference data.
  return SetWindowSubclass(container, ForwardThunk, kForwardSubclassId,
                           reinterpret_cast<DWORD_PTR>(form)) != 0;
}

}  // namespace corvala::forms
