// The "&#" character references and the "%u"/"\u" escapes of the encoding
// tool, both ways.
#include "encoding_tool/unicode_text_forms.h"

using namespace corvala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  Text text(reinterpret_cast<const char*>(data) + 1, size - 1);
  CharRefsToText(text);
  TextToCharRefs(text);
  EscapeUnicode(text, options & 1, options & 2, (options & 4) ? Text("%u") : Text());
  return 0;
}
