#pragma once
// The events a form's handlers are bound to. A control kind turns its own
// notifications into these; a handler learns the details from EventArgs.
#include <cstdint>
#include <functional>

namespace corvala::forms {

class Control;

enum class Event {
  Created,           // the form: all controls exist
  Closed,            // the form: its window is being destroyed
  PositionChanged,   // the form: moved or resized; a scroll bar: position
  Clicked,
  SelectionChanged,
  ItemExpanding,     // item: the tree item about to open (tree view)
  TextChanged,
  TimerTick,
  Wheel,             // wheelDelta
  MarginClick,       // position, margin (code editor)
  LeftButtonDown,    // x, y in client coordinates; keys
  LeftButtonUp,
  RightButtonUp,
  MouseMove,
  MouseEnter,
  MouseLeave,
  KeyDown,           // key: virtual key code
};

struct EventArgs {
  Control* control = nullptr;  // null for the form's own events
  int x = 0;
  int y = 0;
  unsigned keys = 0;     // MK_* flags of a mouse message
  unsigned key = 0;      // virtual key of a key message
  int wheelDelta = 0;
  intptr_t position = 0;
  int margin = 0;
  intptr_t item = 0;     // kind-specific item (tree item, list index, button index)
};

using Handler = std::function<void(const EventArgs&)>;

}  // namespace corvala::forms
