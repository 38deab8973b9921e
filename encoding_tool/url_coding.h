#pragma once
// Percent coding of GBK texts, or of their UTF-8 bytes.
#include "framework/codepage.h"

namespace corvala {

// Every byte as "%" and two upper-case hexadecimal digits; with `keepSet`,
// "-", ".", digits and ASCII letters stay as they are ("/", "_", "~", "+"
// and the space are still encoded). With `utf8` the text's UTF-8 bytes are
// encoded.
Text UrlEncode(const Text& text, bool keepSet = false, bool utf8 = false);

// Each "%" and the two bytes after it become one byte: 16 x first + second,
// low eight bits, where a byte that is no hexadecimal digit counts as -2 and
// a digit missing at the end as 0. A decoded zero byte adds nothing; "+"
// stays "+". With `utf8` the result is read as UTF-8 and given as GBK.
Text UrlDecode(const Text& text, bool utf8 = false);

}  // namespace corvala
