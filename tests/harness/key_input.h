#pragma once
// Keys given to the system, as a user's hand types them: each goes to the
// window that holds the keyboard focus when the system takes it, and the
// program's own message loop turns it into characters. Messages posted to a
// window (WM_CHAR) skip all of that.
#include <windows.h>

#include <string>

namespace corvala::harness {

// Types `text` (ASCII letters, digits and the blank) as key presses and
// releases, all handed to the system in one go. False when the system took
// fewer events than given.
bool TypeKeys(const std::string& text);

}  // namespace corvala::harness
