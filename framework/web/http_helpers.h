#pragma once
// Taking URLs and header lines apart and merging cookies, for both request
// back-ends. Texts are GBK; searches match letter case exactly unless said
// otherwise and never match inside a double-byte character. No state.
#include <optional>

#include "framework/codepage.h"
#include "framework/gbk_text.h"

namespace corvala {

// The text after the first ":" of a header line, trimmed; empty without ":".
Text HeaderValue(const Text& line);
// The text before the first ":" of a header line, trimmed; empty without ":".
Text HeaderName(const Text& line);

// The host of a URL, lower-cased, without its port unless `keepPort`. A
// scheme ("http://", "https://", any case) counts only at the start. Main
// domain only keeps the last two labels; a label count n keeps the last n + 2
// labels (n + 1 with main domain only).
Text UrlHost(const Text& url, bool mainDomainOnly = false, bool keepPort = false,
             std::optional<int> labelCount = std::nullopt);
// The port written in the URL, else 443 for https and 80 otherwise; 0 when
// the ":" is followed by no digits.
int UrlPort(const Text& url);
// The port a request may go to: the written port when it is a number from 1
// to 65535 (followed by nothing, or by the query or the fragment), else the
// scheme's default when none is written; nothing for any other port, which
// a 16-bit port of the system would silently wrap to another one.
std::optional<int> RequestPort(const Text& url);
// The URL without its fragment ("#" and what follows): the fragment belongs
// to the page, it is never sent to a server.
Text UrlWithoutFragment(const Text& url);
// Path and query of the URL in its own letter case, "/" when there is none.
// The fragment is left out: it never goes to the server.
Text UrlPath(const Text& url);

// The received cookies with each sent cookie whose name they lack added, all
// spaces removed, deleted cookies and repeated items dropped, joined by "; ".
Text MergeCookies(const Text& sent, const Text& received);
// The name of a cookie item (before its first "="), trimmed.
Text CookieName(const Text& item);
bool HasCookieName(const TextList& list, const Text& name);
// The text's items at `separator`, each kept only the first time it occurs.
Text DedupeJoined(const Text& text, const Text& separator);
// 1-based index of the first item equal to `item`, -1 when none.
int IndexOfText(const TextList& list, const Text& item);

}  // namespace corvala
