#pragma once
// The window tree as tree content records: a window and its visible
// descendants in pre-order, siblings from the top of the Z order down.
// The windows come from a WindowSource, so the walk is pure logic and the
// real source (window_source_win32) is a thin layer over the system calls.
#include <cstdint>

#include "framework/codepage.h"

namespace corvala {

// A window as the walk sees it: a handle value, 0 for none.
using WindowId = intptr_t;

class WindowSource {
 public:
  virtual ~WindowSource() = default;
  virtual Text ClassName(WindowId w) = 0;
  virtual Text Title(WindowId w) = 0;
  virtual WindowId FirstChild(WindowId w) = 0;
  virtual WindowId NextSibling(WindowId w) = 0;
  virtual bool IsVisible(WindowId w) = 0;
  // The image index of the window (the built-in kinds or a picture the
  // source adds for it).
  virtual int IconIndex(const Text& className, WindowId w) = 0;
  // Called once per child window, so a long walk can handle pending input.
  // True asks the walk to stop (the window is closing).
  virtual bool BetweenChildren() { return false; }
};

// Appends the records of `window` and its visible descendants; a window of
// 0 writes nothing. Captions are "handle|class|title". False when the walk
// was asked to stop.
bool WriteWindowSubtree(Bytes& output, int32_t level, WindowId window, WindowSource& source);

// The window handle of a node caption: its text before the first "|" read
// as a decimal integer (0 when it is none).
WindowId WindowOfCaption(const Text& caption);

}  // namespace corvala
