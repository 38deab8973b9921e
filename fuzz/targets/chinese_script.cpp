// The character-list mapping between simplified and traditional Chinese on
// any text a user pastes into Vintrell.
#include <string>

#include "encoding_tool/chinese_script_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const corvala::Text text(reinterpret_cast<const char*>(data), size);
  corvala::MapChineseScriptByTable(text, true);
  corvala::MapChineseScriptByTable(text, false);
  return 0;
}
