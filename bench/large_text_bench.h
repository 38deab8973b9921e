#pragma once
// What the benchmarks of large texts share: their sample text and the way
// they scroll through a box.
#include <windows.h>

#include <cstddef>

#include "framework/codepage.h"
#include "tests/harness/waiting.h"

namespace corvala::bench {

// GBK text of `size` bytes (or a little more): level-one hanzi mixed with
// ASCII words, the hanzi from a fixed pseudo-random sequence so that every
// run measures the same text; with `lineColumns` a CR LF after about
// that many characters, without it one line.
inline Text SampleText(size_t size, size_t lineColumns = 0) {
  Text text;
  text.reserve(size + 8);
  unsigned state = 12345;
  auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
  size_t column = 0;
  while (text.size() < size) {
    if (lineColumns && column >= lineColumns) {
      text += "\r\n";
      column = 0;
      continue;
    }
    if (next() % 4 == 0) {
      text += " word";
      text += static_cast<char>('a' + next() % 26);
      column += 6;
    } else {
      text += static_cast<char>(0xB0 + next() % 40);
      text += static_cast<char>(0xA1 + next() % 89);
      column += 1;
    }
  }
  return text;
}

// Scrolls `box` as a reader would, page by page for five pages, to its end
// and back to its start, letting each move be answered.
inline void ScrollThrough(HWND box) {
  for (int page = 0; page < 5; ++page) {
    PostMessageW(box, WM_VSCROLL, SB_PAGEDOWN, 0);
    harness::PumpFor(200);
  }
  PostMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
  harness::PumpFor(500);
  PostMessageW(box, WM_VSCROLL, SB_TOP, 0);
  harness::PumpFor(500);
}

}  // namespace corvala::bench
