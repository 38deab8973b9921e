#pragma once
// Mouse input given to the system, as a user's hand gives it: the system
// decides which window gets each event, activates the window's program,
// moves the focus and turns a quick second press into a double click.
// Messages posted to a window (ClickAt) skip all of that.
#include <windows.h>

namespace corvala::harness {

enum class MouseButton { Left, Right };

// A press and a release at a point of `window`'s client area, handed to the
// system in one go. Each event carries its place: a press given after a
// separate move of the cursor may meet the cursor where Wine still had it
// under load. False when the window is gone or the input was refused.
bool MouseClick(HWND window, int x, int y, MouseButton button = MouseButton::Left);
// The same at the middle of the window.
bool MouseClickCentre(HWND window, MouseButton button = MouseButton::Left);
// Turns the wheel by `notches` (negative: towards the user) with the cursor
// at the middle of the window.
bool MouseWheel(HWND window, int notches);

}  // namespace corvala::harness
