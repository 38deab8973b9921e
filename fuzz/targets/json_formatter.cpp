// The JSON formatter (beautify, minify) and the string unescaping on
// outside text.
#include <string>

#include "json_tool/json_formatter.h"
#include "json_tool/json_serialiser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  corvala::Text pretty = corvala::BeautifyJsonText(text);
  corvala::MinifyJsonText(text);
  corvala::MinifyJsonText(pretty);
  corvala::Text unescaped;
  corvala::UnescapeJsonString(text, unescaped);
  corvala::Text escaped;
  corvala::EscapeJsonString(text, escaped, size % 2 == 0, size % 3 == 0);
  corvala::ParseIndexText(text);
  return 0;
}
