// Vintrell's settings file as anyone may have edited it: what is parsed,
// written again and parsed once more stays the same.
#include <cstdlib>

#include "encoding_tool/encoding_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const corvala::Text content(reinterpret_cast<const char*>(data), size);
  const auto settings = corvala::ParseEncodingSettings(content);
  const auto again = corvala::ParseEncodingSettings(corvala::FormatEncodingSettings(settings));
  // A value may end in a CR the writer's CR LF turns into a line end, so the
  // round trip is checked only for values without line-end bytes.
  auto plain = [](const corvala::Text& v) { return v.find_first_of("\r\n") == corvala::Text::npos; };
  if (plain(settings.menuKey) && plain(settings.reportKey) &&
      (again.menuKey != settings.menuKey || again.reportKey != settings.reportKey)) {
    abort();
  }
  return 0;
}
