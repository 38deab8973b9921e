// The encoding tool's code-page text conversions on any bytes.
#include "encoding_tool/code_page_text.h"

using namespace corvala;

// Every result is thrown away: each conversion only has to run without a fault on the same input,
// read once as text and once as bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Text text(reinterpret_cast<const char*>(data), size);
  Bytes bytes(data, data + size);
  MultiByteToUtf16(text);
  MultiByteToUtf16(text, kCodePageGbk);
  Utf16ToMultiByte(bytes);
  Utf8TextToGbk(text);
  GbkToUtf8Text(text);
  Big5ToGbk(text);
  GbkToBig5(text);
  Utf16BytesToGbk(bytes);
  Utf8BytesToUtf16(bytes);
  return 0;
}
