#pragma once
// Keys given to the system, as a user's hand types them: each goes to the
// window that holds the keyboard focus when the system takes it, and the
// program's own message loop turns it into characters. Messages posted to a
// window (WM_CHAR) skip all of that.
#include <windows.h>

#include <string>

namespace corvala::harness {

// Types `text` (lower-case ASCII letters, digits, the blank and "\n" for
// the Enter key) as key presses and releases, all handed to the system in
// one go. False when the system took fewer events than given, or for a
// character it cannot type.
bool TypeKeys(const std::string& text);

// `characters` of words and blanks, as prose is typed, ending in a letter.
std::string Prose(size_t characters);

}  // namespace corvala::harness
