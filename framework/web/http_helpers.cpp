#include "framework/web/http_helpers.h"

#include <climits>
#include <cstdint>

#include "framework/gbk_text.h"

namespace corvala {

namespace {

const Text kHttp = "http://";
const Text kHttps = "https://";

// Length of the scheme at the start of a lower-cased URL, 0 when it has none.
// A scheme further on (inside a query, say) is part of the path: taking it for
// the start of the host would send the request to another server.
std::size_t SchemeLength(const Text& lowered) {
  if (StartsWithText(lowered, kHttps)) return kHttps.size();
  if (StartsWithText(lowered, kHttp)) return kHttp.size();
  return 0;
}

Text CutBeforeFirst(const Text& text, const Text& marker) {
  const auto at = FindMarker(text, marker);
  return at ? text.substr(0, *at) : text;
}

// The 1-based position of the last "." before the 1-based position `p`;
// -1 when there is none or `p` is already -1.
std::int64_t LastDotBefore(const Text& text, std::int64_t p) {
  if (p < 1) return -1;
  const auto at = FindLastTextBefore(text, ".", static_cast<std::size_t>(p - 1));
  return at ? static_cast<std::int64_t>(*at) + 1 : -1;
}

Text LastBytes(const Text& text, std::int64_t count) {
  if (count >= static_cast<std::int64_t>(text.size())) return text;
  return text.substr(text.size() - static_cast<std::size_t>(count));
}

Text HostWithoutLabelCount(Text v, bool mainDomainOnly) {
  if (!EndsWithText(v, "/")) v += "/";
  if (StartsWithText(v, kHttps)) {
    v = TextBetween(v, kHttps, "/");
  } else {
    if (!StartsWithText(v, kHttp)) v = kHttp + v;
    v = TextBetween(v, kHttp, "/");
  }
  if (mainDomainOnly) {
    const TextList labels = SplitText(v, ".");
    if (labels.size() >= 2) v = labels[labels.size() - 2] + "." + labels.back();
  }
  return v;
}

Text HostWithLabelCount(Text v, bool mainDomainOnly, int labelCount) {
  v = CutBeforeFirst(v.substr(SchemeLength(v)), "/");
  const auto length = static_cast<std::int64_t>(v.size());
  std::int64_t p = length;
  for (int i = 0; i < labelCount; ++i) p = LastDotBefore(v, p);
  const std::int64_t q = LastDotBefore(v, p);
  if (mainDomainOnly) return q == -1 ? v : LastBytes(v, length - q);
  if (q != -1) {
    const std::int64_t r = LastDotBefore(v, q);
    if (r != -1) v = LastBytes(v, length - r);
  }
  return v;
}

// The decimal number at the start of the text, 0 without leading digits;
// numbers beyond the range of int stop growing there.
int LeadingNumber(const Text& text) {
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

}  // namespace

Text HeaderValue(const Text& line) {
  const auto colon = FindMarker(line, ":");
  return colon ? TrimSpaces(line.substr(*colon + 1)) : Text();
}

Text HeaderName(const Text& line) {
  const auto colon = FindMarker(line, ":");
  return colon ? TrimSpaces(line.substr(0, *colon)) : Text();
}

Text UrlHost(const Text& url, bool mainDomainOnly, bool keepPort, std::optional<int> labelCount) {
  const Text lowered = LowerAscii(url);
  Text v = labelCount ? HostWithLabelCount(lowered, mainDomainOnly, *labelCount)
                      : HostWithoutLabelCount(lowered, mainDomainOnly);
  if (!keepPort) v = CutBeforeFirst(v, ":");
  return v;
}

int UrlPort(const Text& url) {
  const Text host = UrlHost(url, false, true);
  const auto colon = FindLastTextBefore(host, ":", host.size());
  if (colon) return LeadingNumber(host.substr(*colon + 1));
  return StartsWithText(LowerAscii(url), "https") ? 443 : 80;
}

std::optional<int> RequestPort(const Text& url) {
  const Text host = UrlHost(url, false, true);
  const auto colon = FindLastTextBefore(host, ":", host.size());
  // A bracketed IPv6 address carries colons of its own.
  const bool bracketed = !host.empty() && host.front() == '[' && host.back() == ']';
  if (!colon || bracketed) return StartsWithText(LowerAscii(url), "https") ? 443 : 80;
  const Text written = host.substr(*colon + 1);
  std::size_t digits = 0;
  while (digits < written.size() && digits < 6 && written[digits] >= '0' && written[digits] <= '9') ++digits;
  // What follows the digits may only be the query or the fragment (an
  // address with no "/" before them), never more of the port.
  if (digits == 0 || (digits < written.size() && written[digits] != '?' && written[digits] != '#')) {
    return std::nullopt;
  }
  const int port = LeadingNumber(written);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

Text UrlWithoutFragment(const Text& url) { return CutBeforeFirst(url, "#"); }

Text UrlPath(const Text& url) {
  const Text host = UrlHost(url);
  // The host is looked for behind the scheme, so a host such as "t" or "s" is
  // not found inside the scheme's own letters.
  const std::size_t schemeEnd = SchemeLength(LowerAscii(url));
  const auto hostAt = FindMarker(url, host, schemeEnd, true);
  const auto slash = FindMarker(url, "/", hostAt ? *hostAt : schemeEnd);
  if (!slash) return "/";
  return CutBeforeFirst(url.substr(*slash), "#");
}

Text CookieName(const Text& item) { return TrimSpaces(CutBeforeFirst(item, "=")); }

bool HasCookieName(const TextList& list, const Text& name) {
  for (const Text& item : list) {
    if (CookieName(item) == name) return true;
  }
  return false;
}

int IndexOfText(const TextList& list, const Text& item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == item) return static_cast<int>(i) + 1;
  }
  return -1;
}

Text DedupeJoined(const Text& text, const Text& separator) {
  TextList retained;
  Text joined;
  for (const Text& item : SplitText(text, separator)) {
    if (IndexOfText(retained, item) != -1) continue;
    retained.push_back(item);
    joined += item + separator;
  }
  joined.resize(joined.size() >= separator.size() ? joined.size() - separator.size() : 0);
  return joined;
}

Text MergeCookies(const Text& sent, const Text& received) {
  TextList merged = SplitText(RemoveSpaces(received), ";");
  for (const Text& item : SplitText(RemoveSpaces(sent), ";")) {
    if (!HasCookieName(merged, CookieName(item))) merged.push_back(item);
  }
  const Text kSeparator = "; ";
  Text joined;
  for (const Text& item : merged) {
    if (!EndsWithText(item, "=deleted")) joined += item + kSeparator;
  }
  joined.resize(joined.size() >= kSeparator.size() ? joined.size() - kSeparator.size() : 0);
  return DedupeJoined(joined, kSeparator);
}

}  // namespace corvala
