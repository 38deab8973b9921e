#pragma once
// What kind of window a class name and style stand for: the tree's image
// index and the grid's control type. Pure logic, so one table of cases
// covers both; the window code reads the class and style and asks here.
#include <cstdint>

#include "framework/codepage.h"

namespace corvala {

// The index given when a class is none of the known ones and the window
// brings no picture of its own.
constexpr int kPlainWindowIcon = 10;
// Returned by KnownWindowIconIndex for a class that needs a picture of its
// own (the window's icon, its class's, its process's) or kPlainWindowIcon.
constexpr int kUnknownClassIcon = -1;

enum class ButtonKind { GroupBox, CheckBox, RadioButton, PushButton };
// By the style's button type (BS_TYPEMASK): 7 group box; 2, 3, 5, 6 check
// box (the plain, automatic, three-state kinds); 4, 9 radio; else push.
ButtonKind ButtonKindOfStyle(uint32_t style);

// The image index of the 21 built-in pictures for a class and style, or
// kUnknownClassIcon. Class names are compared exactly.
int KnownWindowIconIndex(const Text& className, uint32_t style);

// The control type text of the grid ("1" for a class it does not know).
Text ControlTypeName(const Text& className, uint32_t style);

}  // namespace corvala
