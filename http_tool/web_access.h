#pragma once
// One HTTP request through the system's WinINet library, synchronously on the
// calling thread. The library is bound by name when the request is made, so
// the tool starts on a system without it and simply gets empty replies. The
// reply body comes back as bytes; the completed request headers, the reply
// header block and the reply cookies come back in the request record.
#include <functional>
#include <optional>

#include "framework/codepage.h"

namespace corvala {

// The arguments of one request, in the order the request form knows them.
// Fields marked out are written by the call, the headers both ways.
struct WebAccessRequest {
  Text url;
  int method = 0;  // 0 GET, 1 POST, 2 HEAD; any other value GET
  Text bodyText;   // body of a POST or HEAD when bodyBytes is empty
  std::optional<Text> cookies;  // given (even empty): WinINet's own cookie store is bypassed
  Text replyCookies;            // out
  Text headers;                 // in: extra header lines (CR LF separated); out: the completed text
  Text replyHeaders;            // out: the raw reply header block, empty when it could not be read
  bool noRedirect = false;
  Bytes bodyBytes;
  Text proxy;  // host:port; empty: a direct connection
  bool mergeCookies = true;
  // Called on the request's thread after the send and after every read: a
  // sign that the request still moves, for a caller that gives up on one
  // that has stopped (Wine's WinINet can wait for good on a reply it has
  // been sent whole).
  std::function<void()> onProgress;
};

// Sends the request. Empty bytes on every failure; when no connection or
// request could even be opened the outputs stay as they were.
Bytes WebAccess(WebAccessRequest& request);

// The parts of the request that need no network, for the request and its tests.

// The value of the first "User-Agent:" line in any letter case, trimmed; the
// default agent when there is none or its value is empty.
Text AgentFromHeaders(const Text& headers);

// The header text with the lines WinINet requests add (Accept, Referer,
// Accept-Language, Content-Type, then the cookies), empty lines dropped.
Text CompleteWinInetHeaders(const Text& headers, const Text& url, const Text& cookies);

// True when the URL starts with "https://" in any letter case.
bool IsSecureUrl(const Text& url);

// The proxy list WinINet is opened with: the proxy as given for a secure
// request, "http=" + proxy otherwise; empty without a proxy.
Text WinInetProxyList(const Text& proxy, bool secure);

}  // namespace corvala
