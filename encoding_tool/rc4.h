#pragma once
// RC4, the encoding tool's stream cipher. It is its own inverse, so one
// routine enciphers and deciphers.
#include "framework/codepage.h"

namespace corvala {

// The published RC4 over `data` with the GBK bytes of `key`. An empty key
// skips the key schedule (the state stays the identity); empty data give
// empty bytes.
Bytes Rc4(const Bytes& data, const Text& key);

// The menu items: the GBK bytes of the text enciphered, shown as upper-case
// hexadecimal (cipher bytes may hold zeros, which a text would cut off).
Text Rc4EncipherText(const Text& text, const Text& key);
// Hexadecimal input (blanks allowed) is read as the cipher bytes; any other
// input is deciphered as its GBK bytes. The result ends at its first zero
// byte, as every text does.
Text Rc4DecipherText(const Text& text, const Text& key);

}  // namespace corvala
