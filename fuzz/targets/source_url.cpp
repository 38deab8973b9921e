// Pallomir's source tab: the address made of what the user typed and the
// text shown for the body a server sent, both readings.
#include <cstdlib>

#include "regex_tool/source_url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const corvala::Text entry(reinterpret_cast<const char*>(data), size);
  const corvala::Bytes body(data, data + size);
  const auto url = corvala::SourceUrlFromEntry(true, entry);
  if (entry.empty() != !url.has_value()) abort();
  if (url && url->find(entry) == corvala::Text::npos) abort();
  if (corvala::SourceTextFromBody(body, true).empty()) abort();
  if (corvala::SourceTextFromBody(body, false).empty()) abort();
  return 0;
}
