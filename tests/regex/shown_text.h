#pragma once
// A pattern or text of the regex tests as a failure message shows it.
#include <cstdio>
#include <string>

namespace corvala::regex_tests {

// ASCII as it is, every other character as \uXXXX.
inline std::string ShownText(const std::wstring &text) {
  std::string shown;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7f) {
      shown.push_back(static_cast<char>(c));
    } else {
      char escaped[16];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x",
                    static_cast<unsigned>(c));
      shown += escaped;
    }
  }
  return shown;
}

} // namespace corvala::regex_tests
