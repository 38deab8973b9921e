#pragma once
// A window is described as a table of control rows. The kind of a row is an
// object of its own (see kinds.h for the kinds there are); a new kind is a
// new ControlKind and its control class, the layer itself stays unchanged.
//
// Control ids follow the table: the row at index i gets id kFirstControlId + i
// (1001, 1002, ...), timers included, whatever the parent of the row. Tests
// drive controls of another process by these ids, so reordering rows changes
// a window's interface.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/codepage.h"

namespace corvala::forms {

constexpr int kFirstControlId = 1001;

class Control;

struct ControlKind {
  const char* name;  // for diagnostics
  std::unique_ptr<Control> (*make)();
};

// 0x00BBGGRR, the layout of the system's COLORREF.
using Colour = uint32_t;
constexpr Colour MakeColour(int r, int g, int b) {
  return static_cast<Colour>(r & 0xFF) | (static_cast<Colour>(g & 0xFF) << 8) |
         (static_cast<Colour>(b & 0xFF) << 16);
}

// Bytes of a picture file the program carries (an embedded array), not copied.
struct ImageData {
  const unsigned char* data = nullptr;
  size_t size = 0;
  bool empty() const { return !data || size == 0; }
};

enum class TextAlign { Left, Centre, Right };

// The colours of one state of a drawn control.
struct StateColours {
  Colour text = 0;
  Colour back = 0;
};

// Properties only some kinds read; a kind ignores what it does not use.
struct ControlProps {
  std::optional<Colour> textColour{};   // labels, hyperlinks
  std::optional<Colour> backColour{};   // picture boxes; absent: the parent shows through
  std::optional<StateColours> normal{}; // colour-state button
  std::optional<StateColours> focused{};
  std::optional<StateColours> hot{};
  TextAlign align = TextAlign::Left;  // labels
  bool verticalCentre = false;        // labels
  ImageData image{};                  // picture box, picture button (normal state)
  ImageData hotImage{};               // picture button under the mouse
  ImageData pressedImage{};           // picture button held down
  bool stretch = false;               // picture box: fit the picture to the control
  unsigned period = 0;                // timer, in milliseconds; 0 never fires
  std::vector<Text> items{};          // tab captions, combo box entries
};

struct ControlRow {
  const ControlKind* kind = nullptr;
  Text name{};
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Text text{};
  uint32_t style = 0;    // added to the kind's own style
  uint32_t exStyle = 0;
  Text parent{};         // name of an earlier row to sit in; empty: the form
  int page = -1;         // with a tab control as parent: its page (0 first); -1 the control itself
  bool hidden = false;
  ControlProps props{};
};

// A row with the fields every table sets; the others keep their defaults
// and are filled in by the table where it needs them.
inline ControlRow MakeRow(const ControlKind& kind, Text name, int x, int y, int width, int height,
                          Text text = {}) {
  ControlRow row;
  row.kind = &kind;
  row.name = std::move(name);
  row.x = x;
  row.y = y;
  row.width = width;
  row.height = height;
  row.text = std::move(text);
  return row;
}

}  // namespace corvala::forms
