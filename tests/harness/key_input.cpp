/*
 * Turns lower-case text into key press and release pairs and hands them to the system in one
 * SendInput call, so focus and the message loop act as for real typing. It also builds filler
 * prose for typing tests.
 */
#include "tests/harness/key_input.h"

#include <vector>

namespace corvala::harness {

namespace {

INPUT KeyEvent(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// The virtual key of a character that needs no shift key; 0 for others.
WORD KeyOf(char c) {
  // Letter keys use the upper-case code: 'c' gives 'A' + 2, the key of C.
  if (c >= 'a' && c <= 'z') return static_cast<WORD>('A' + (c - 'a'));
  if (c >= '0' && c <= '9') return static_cast<WORD>(c);
  if (c == ' ') return VK_SPACE;
  if (c == '\n') return VK_RETURN;
  return 0;
}

}  // namespace

bool TypeKeys(const std::string& text) {
  std::vector<INPUT> inputs;
  for (char c : text) {
    const WORD key = KeyOf(c);
    // One character that cannot be typed fails the whole text before any event is sent.
    if (key == 0) return false;
    inputs.push_back(KeyEvent(key, false));
    inputs.push_back(KeyEvent(key, true));
  }
  // Empty text sends nothing and counts as success.
  if (inputs.empty()) return true;
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

std::string Prose(size_t characters) {
  const std::string words = "the quick brown fox jumps over the lazy dog ";
  std::string text;
  while (text.size() < characters) text += words;
  text.resize(characters);
  // A cut that lands on a blank turns it into 'x', so Prose(4) is "thex", not "the ".
  if (!text.empty() && text.back() == ' ') text.back() = 'x';
  return text;
}

}  // namespace corvala::harness
