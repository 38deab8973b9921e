// The JSON formatter (beautify, minify) and the string unescaping on
// outside text.
#include <string>

#include "json_tool/json_formatter.h"
#include "json_tool/json_serialiser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  corvala::Text pretty = corvala::BeautifyJsonText(text);
  // The measures must agree with what they measure: a window bounds its
  // results by them.
  if (corvala::BeautifiedJsonLength(text) != pretty.size()) __builtin_trap();
  corvala::MinifyJsonText(text);
  corvala::MinifyJsonText(pretty);
  corvala::Text unescaped;
  corvala::UnescapeJsonString(text, unescaped);
  if (corvala::UnescapedJsonLength(text) != unescaped.size()) __builtin_trap();
  corvala::Text beginning;
  const bool whole = corvala::UnescapeJsonStringBeginning(text, size / 3, beginning);
  if (beginning.size() > size / 3 || unescaped.compare(0, beginning.size(), beginning) != 0 ||
      whole != (beginning == unescaped)) {
    __builtin_trap();
  }
  corvala::Text escaped;
  corvala::EscapeJsonString(text, escaped, size % 2 == 0, size % 3 == 0);
  corvala::ParseIndexText(text);
  return 0;
}
