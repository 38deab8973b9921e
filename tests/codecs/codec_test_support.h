/*
 * Helpers that turn spaced hex strings into Bytes and back, so that codec expectations read as
 * byte lists.
 */
#pragma once
// Byte arrays written as hexadecimal in the codec tables.
#include <cstdint>
#include <sstream>
#include <string>

#include "framework/codepage.h"

namespace corvala {

inline Bytes Hex(const std::string& spaced) {
  Bytes bytes;
  std::istringstream in(spaced);
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

// Upper-case digits, one space between bytes and none at either end.
inline std::string ShowHex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  for (uint8_t b : bytes) {
    if (!shown.empty()) shown += ' ';
    shown += kDigits[b >> 4];
    shown += kDigits[b & 15];
  }
  return shown;
}

inline std::string ShowHex(const Text& text) { return ShowHex(TextToBytes(text)); }

}  // namespace corvala
