// Vintrell's byte conversions as texts, on any text in the input box.
#include "encoding_tool/text_operations.h"

using namespace corvala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Text text(reinterpret_cast<const char*>(data), size);
  Base64EncodeOfText(text);
  Base64DecodeToText(text);
  GbkToUtf16Text(text);
  Utf16TextToGbk(text);
  UnicodeTextToGbk(text);
  Utf16TextToUtf8Text(text);
  Utf8TextToUtf16Text(text);
  return 0;
}
