/*
 * Turns the URL dialog's entry into an address to fetch, and a fetched body into the source text,
 * with an empty decode shown as the failure notice.
 */
#include "regex_tool/source_url.h"

#include "framework/gbk_text.h"
#include "framework/web/reply_decoders.h"

namespace corvala {

std::optional<Text> SourceUrlFromEntry(bool accepted, const Text& entry) {
  if (!accepted || entry.empty()) return std::nullopt;
  const Text lower = LowerAscii(entry);
  if (StartsWithText(lower, "http://") || StartsWithText(lower, "https://")) return entry;
  return "http://" + entry;
}

Text SourceTextFromBody(const Bytes& body, bool utf8) {
  Text text = utf8 ? Utf8ToGbk(body) : BytesToText(body);
  if (text.empty()) return kSourceFetchFailed;
  return text;
}

}  // namespace corvala
