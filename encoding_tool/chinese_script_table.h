#pragma once
// Simplified and traditional Chinese characters mapped one by one with the
// character lists built into the program (OpenCC's STCharacters and
// TSCharacters). For systems whose locale mapping leaves the characters as
// they are.
#include "framework/codepage.h"

namespace corvala {

// Every character of the GBK text that has a counterpart in the other
// script is replaced by the first counterpart the list names, when GBK holds
// it; every other character stays as it is.
Text MapChineseScriptByTable(const Text& text, bool toTraditional);

}  // namespace corvala
