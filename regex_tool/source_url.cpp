#include "regex_tool/source_url.h"

#include "http_tool/gbk_search.h"

namespace corvala {

std::optional<Text> SourceUrlFromEntry(bool accepted, const Text& entry) {
  if (!accepted || entry.empty()) return std::nullopt;
  const Text lower = LowerAscii(entry);
  if (StartsWithText(lower, "http://") || StartsWithText(lower, "https://")) return entry;
  return "http://" + entry;
}

}  // namespace corvala
