// URL decoding and encoding, GBK or UTF-8, and the byte conversions of the
// regex tool, on what a user pastes.
#include "encoding_tool/url_coding.h"
#include "framework/byte_conversions.h"

using namespace corvala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Text text(reinterpret_cast<const char*>(data), size);
  UrlDecode(text, false);
  UrlDecode(text, true);
  UrlEncode(text, size % 2 == 0, false);
  UrlEncode(text, size % 2 == 1, true);
  GbkToUtf16Bytes(text, size % 3 == 0);
  Utf16ToUtf8Bytes(Bytes(data, data + size));
  GbkToUtf8Bytes(text);
  return 0;
}
