// Hex text to bytes and back.
#include <cstdlib>

#include "encoding_tool/hex_text.h"

using namespace corvala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Text text(reinterpret_cast<const char*>(data), size);
  HexTextToBytes(text);
  Bytes bytes(data, data + size);
  auto back = HexTextToBytes(BytesToHexText(bytes));
  if (!bytes.empty() && (!back || *back != bytes)) abort();  // empty hex text reads as nothing
  return 0;
}
