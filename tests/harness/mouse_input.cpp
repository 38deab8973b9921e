/*
 * Builds absolute mouse events from client coordinates. Each click or wheel turn goes to SendInput
 * as one batch of two events that carry the same position.
 */
#include "tests/harness/mouse_input.h"

namespace corvala::harness {

namespace {

// Mouse input at a point of the window's client area.
INPUT MouseInputAt(HWND window, int x, int y) {
  POINT at{x, y};
  ClientToScreen(window, &at);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // The middle of the pixel, in the 0 to 65536 scale of the screen.
  input.mi.dx = ((2 * at.x + 1) * 65536) / (2 * width);
  input.mi.dy = ((2 * at.y + 1) * 65536) / (2 * height);
  return input;
}

}  // namespace

bool MouseClick(HWND window, int x, int y, MouseButton button) {
  if (!IsWindow(window)) return false;
  INPUT inputs[2] = {MouseInputAt(window, x, y), MouseInputAt(window, x, y)};
  const bool left = button == MouseButton::Left;
  constexpr DWORD kAt = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  inputs[0].mi.dwFlags = kAt | (left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
  inputs[1].mi.dwFlags = kAt | (left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
  // True only when the system accepted both events.
  return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

bool MouseClickCentre(HWND window, MouseButton button) {
  RECT client{};
  if (!GetClientRect(window, &client)) return false;
  // Client coordinates start at 0, so half of right and bottom is the middle.
  return MouseClick(window, client.right / 2, client.bottom / 2, button);
}

bool MouseWheel(HWND window, int notches) {
  RECT client{};
  if (!GetClientRect(window, &client)) return false;
  INPUT inputs[2] = {MouseInputAt(window, client.right / 2, client.bottom / 2),
                     MouseInputAt(window, client.right / 2, client.bottom / 2)};
  inputs[0].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  // The first event places the cursor; the second repeats the place and carries the turn.
  inputs[1].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_WHEEL;
  // A negative count becomes a negative delta stored in the unsigned field, which means a turn
  // towards the user.
  inputs[1].mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
  return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

}  // namespace corvala::harness
