#pragma once
// One HTTP request through the system's WinHttp request object
// ("WinHttp.WinHttpRequest.5.1"), synchronously on the calling thread. The
// reply body comes back as bytes; the completed request headers, the reply
// header block, the status and the reply cookies come back in the request
// record. Failures of the object's members do not stop the exchange: what
// they would have given stays empty (or 0).
#include <optional>

#include "framework/codepage.h"
#include "framework/com_object.h"

namespace corvala {

// The arguments of one request, in the order the request form and the regex
// tool know them. Fields marked out are written by the call, the headers
// both ways.
struct WebObjectRequest {
  Text url;
  int method = 0;  // 0 GET, 1 POST, 2 HEAD; any other value GET
  Text bodyText;   // sent when bodyBytes is empty, with any method
  std::optional<Text> cookies;  // given (even empty): the reply cookies are merged with them
  Text replyCookies;            // out
  Text headers;                 // in: extra header lines (CR LF separated); out: the completed text
  Text replyHeaders;            // out
  int status = 0;               // out
  bool noRedirect = false;
  Bytes bodyBytes;
  Text proxy;          // named proxy server; empty: the object's default connection
  int timeout = 0;     // seconds for each phase; -1 keeps the object's own; 0 or less: 15
  Text proxyUser;
  Text proxyPassword;
  int proxyMode = 1;   // 1: Basic proxy credentials are sent; other values: none
  ComObject requestObject;  // the caller's object to use; empty: a new one for this call
  bool mergeCookies = true;
};

// Sends the request. Empty bytes, and the outputs left as they were, when no
// request object could be created.
Bytes WebAccessObject(WebObjectRequest& request);

// The agent both request back-ends send when the caller names none.
inline constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// "GET", "POST" or "HEAD" for 0, 1, 2; any other method is a GET.
const char* HttpVerb(int method);

// The header text with the lines a request adds when they are missing
// (Accept, Referer, Accept-Language, with `addAgent` User-Agent, then
// Content-Type), each test matching letter case exactly.
Text CompleteRequestHeaders(const Text& headers, const Text& url, bool addAgent);
// The object's completion: the agent line included.
Text CompleteObjectHeaders(const Text& headers, const Text& url);

// The reply header block with every "Set-Cookie" in any letter case spelled
// "Set-Cookie".
Text SpellSetCookie(const Text& replyHeaders);

// The cookies that the reply headers set: the name=value item of every line
// holding "Set-Cookie", joined by "; ".
Text ReplyCookies(const Text& replyHeaders);

}  // namespace corvala
