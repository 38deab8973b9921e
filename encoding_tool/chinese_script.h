#pragma once
// Simplified and traditional Chinese within GBK text, and between
// simplified GBK text and BIG5 text.
#include "framework/codepage.h"

namespace corvala {

// The system's locale mapping (Chinese, PRC) where it really maps; where it
// leaves the characters as they are (Wine), the built-in character lists.
// A mapping the system refuses gives an empty text.
Text ToSimplifiedChinese(const Text& text);
Text ToTraditionalChinese(const Text& text);

// Big5ToGbk, then simplified.
Text Big5ToSimplified(const Text& big5);
// Traditional first, since GbkToBig5 stops at the first character BIG5
// lacks and most simplified characters are such; then GbkToBig5.
Text SimplifiedToBig5(const Text& text);

}  // namespace corvala
