#include "tests/harness/mouse_input.h"

namespace corvala::harness {

bool MouseClick(HWND window, int x, int y, MouseButton button) {
  if (!IsWindow(window)) return false;
  POINT at{x, y};
  ClientToScreen(window, &at);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[2]{};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    // The middle of the pixel, in the 0 to 65536 scale of the screen.
    input.mi.dx = ((2 * at.x + 1) * 65536) / (2 * width);
    input.mi.dy = ((2 * at.y + 1) * 65536) / (2 * height);
  }
  const bool left = button == MouseButton::Left;
  constexpr DWORD kAt = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  inputs[0].mi.dwFlags = kAt | (left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
  inputs[1].mi.dwFlags = kAt | (left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
  return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

bool MouseClickCentre(HWND window, MouseButton button) {
  RECT client{};
  if (!GetClientRect(window, &client)) return false;
  return MouseClick(window, client.right / 2, client.bottom / 2, button);
}

}  // namespace corvala::harness
