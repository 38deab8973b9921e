// The encoding tool's RC4 on any key and text: the cipher, and the hex text
// a user pastes to decipher.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "encoding_tool/rc4.h"

using namespace corvala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  Text key = input.ConsumeRandomLengthString(64);
  Text text = input.ConsumeRemainingBytesAsString();
  Bytes bytes(text.begin(), text.end());
  if (Rc4(Rc4(bytes, key), key) != bytes) abort();  // the same key undoes it
  Rc4EncipherText(text, key);
  Rc4DecipherText(text, key);
  return 0;
}
