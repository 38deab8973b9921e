/*
 * Reads a window's UTF-16 text and draws text in a row's font, colour and alignment over a
 * transparent background.
 */
#include "framework/forms/text_paint.h"

#include "framework/forms/gdi_handles.h"

namespace corvala::forms {

std::wstring WindowTextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return std::wstring();
  // One extra slot holds the terminator GetWindowTextW writes; the string is then cut to the count
  // it reports, which may be shorter.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

void DrawControlText(HDC dc, const RECT& area, const std::wstring& text, const TextLook& look) {
  if (text.empty()) return;
  SelectIn font(dc, look.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look.colour);
  // DT_NOPREFIX shows an ampersand as itself rather than as an underline.
  UINT format = DT_NOPREFIX;
  switch (look.align) {
    case TextAlign::Left: format |= DT_LEFT; break;
    case TextAlign::Centre: format |= DT_CENTER; break;
    case TextAlign::Right: format |= DT_RIGHT; break;
  }
  RECT box = area;
  if (look.singleLine) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              format | DT_SINGLELINE | DT_VCENTER);
    return;
  }
  format |= DT_WORDBREAK | DT_EDITCONTROL;
  if (look.verticalCentre) {
    // DrawText centres only single lines: measure the wrapped text first.
    RECT measured = area;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    int height = measured.bottom - measured.top;
    // For a 100-pixel area and 40 pixels of wrapped text, spare is 60 and drawing starts 30 pixels
    // down; text taller than the area starts at the top.
    int spare = (area.bottom - area.top) - height;
    if (spare > 0) box.top += spare / 2;
  }
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
}

}  // namespace corvala::forms
