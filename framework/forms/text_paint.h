#pragma once
// Text drawn by our own controls: GBK shown as UTF-16, on a transparent
// background, aligned as the row asks.
#include <windows.h>

#include <string>

#include "framework/forms/control_row.h"

namespace corvala::forms {

// The window's text as the system holds it (UTF-16).
std::wstring WindowTextOf(HWND hwnd);

struct TextLook {
  HFONT font = nullptr;
  Colour colour = 0;
  TextAlign align = TextAlign::Left;
  bool verticalCentre = false;
  bool singleLine = false;  // a button caption: one line, centred both ways
};

// Draws `text` inside `area`, wrapping at word breaks unless single-line.
void DrawControlText(HDC dc, const RECT& area, const std::wstring& text, const TextLook& look);

}  // namespace corvala::forms
