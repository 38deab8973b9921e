// The reply decoders: Base64 (and its round trip) and UTF-8 to GBK, on
// what a server sends.
#include <cstdlib>

#include "framework/web/reply_decoders.h"

using namespace corvala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Text text(reinterpret_cast<const char*>(data), size);
  Bytes bytes(data, data + size);
  Base64Decode(text, false);
  Base64Decode(text, true);
  StripTrailingZeros(bytes);
  if (Base64Decode(Base64Encode(bytes)) != bytes) abort();
  Utf8ToGbk(bytes);
  return 0;
}
