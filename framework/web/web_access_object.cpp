#include "framework/web/web_access_object.h"

#include <vector>

#include "framework/com_apartment.h"
#include "framework/gbk_text.h"
#include "framework/web/http_helpers.h"
#include "framework/web/reply_decoders.h"

namespace corvala {
namespace {

constexpr const char* kProgId = "WinHttp.WinHttpRequest.5.1";
constexpr int kRedirectsOption = 6;  // WinHttpRequestOption_EnableRedirects
constexpr int kNamedProxy = 2;       // HTTPREQUEST_PROXYSETTING_PROXY
constexpr int kDefaultTimeoutMs = 15000;

bool Contains(const Text& text, const Text& marker) { return FindMarker(text, marker).has_value(); }

// Every occurrence of `marker` (any letter case) replaced by `replacement`.
Text ReplaceIgnoringCase(const Text& text, const Text& marker, const Text& replacement) {
  Text out;
  size_t at = 0;
  while (auto found = FindMarker(text, marker, at, true)) {
    out.append(text, at, *found - at);
    out += replacement;
    at = *found + marker.size();
  }
  out.append(text, at, Text::npos);
  return out;
}

// A cookie text already written as a header line ("Cookie: a=1") is sent
// without its prefix, as the WinINet request sends it, never as
// "Cookie: Cookie: a=1".
Text CookieValue(const Text& cookies) {
  static const Text prefix = "Cookie:";
  return StartsWithText(cookies, prefix) ? TrimSpaces(cookies.substr(prefix.size())) : cookies;
}

void SetHeader(const ComObject& request, const Text& line) {
  const Text name = HeaderName(line);
  // A line without a name would only make the object refuse the header.
  if (name.empty()) return;
  request.Call("SetRequestHeader", {name, HeaderValue(line)});
}

}  // namespace

const char* HttpVerb(int method) {
  switch (method) {
    case 1: return "POST";
    case 2: return "HEAD";
    default: return "GET";
  }
}

Text CompleteObjectHeaders(const Text& headers, const Text& url) { return CompleteRequestHeaders(headers, url, true); }

Text CompleteRequestHeaders(const Text& headers, const Text& url, bool addAgent) {
  Text completed = headers;
  if (completed.empty()) {
    completed = "Accept: */*";
  } else if (!Contains(completed, "Accept:")) {
    completed += "\r\nAccept: */*";
  }
  if (!Contains(completed, "Referer:")) completed += "\r\nReferer: " + UrlWithoutFragment(url);
  if (!Contains(completed, "Accept-Language:")) completed += "\r\nAccept-Language: zh-cn";
  if (addAgent && !Contains(completed, "User-Agent:")) completed += Text("\r\nUser-Agent: ") + kDefaultAgent;
  if (!Contains(completed, "Content-Type:")) completed += "\r\nContent-Type: application/x-www-form-urlencoded";
  return completed;
}

Text SpellSetCookie(const Text& replyHeaders) { return ReplaceIgnoringCase(replyHeaders, "Set-Cookie", "Set-Cookie"); }

Text ReplyCookies(const Text& replyHeaders) {
  Text cookies;
  for (const Text& line : SplitText(replyHeaders, "\r\n")) {
    if (!Contains(line, "Set-Cookie")) continue;
    const Text item = Contains(line, ";") ? TextBetween(line, "Set-Cookie:", ";")
                                          : ReplaceIgnoringCase(line, "Set-Cookie:", "");
    cookies += TrimSpaces(item) + "; ";
  }
  if (cookies.size() >= 2) cookies.resize(cookies.size() - 2);
  return cookies;
}

Bytes WebAccessObject(WebObjectRequest& call) {
  // The object refuses such a port too; refusing it here keeps the outputs
  // as they were, as for an object that cannot be made.
  if (!RequestPort(call.url)) return {};
  ComInitialize();
  Bytes body;
  {
    const ComObject request = call.requestObject ? call.requestObject : ComObject::Create(kProgId);
    if (!request) {
      ComUninitialize();
      return {};
    }
    if (call.timeout != -1) {
      const int ms = call.timeout < 1 ? kDefaultTimeoutMs : call.timeout * 1000;
      request.Call("SetTimeouts", {ms, ms, ms, ms});
    }
    if (!call.proxy.empty()) request.Call("SetProxy", {kNamedProxy, call.proxy});
    // The fragment stays with the page: Wine's object would send it escaped
    // as part of the path.
    request.Call("Open", {HttpVerb(call.method), UrlWithoutFragment(call.url), false});
    // The proxy credentials go in after Open: the object refuses request
    // headers before it has a request to put them on.
    if (!call.proxyUser.empty() && call.proxyMode == 1) {
      const Text credentials = Base64Encode(TextToBytes(call.proxyUser + ":" + call.proxyPassword));
      request.Call("SetRequestHeader", {"Proxy-Authorization", "Basic " + credentials});
    }
    if (call.noRedirect) request.PutIndexed("Option", {kRedirectsOption}, false);

    call.headers = CompleteObjectHeaders(call.headers, call.url);
    const Text cookies = call.cookies ? CookieValue(*call.cookies) : Text();
    if (!cookies.empty()) request.Call("SetRequestHeader", {"Cookie", cookies});
    for (const Text& line : SplitText(call.headers, "\r\n")) {
      if (!line.empty()) SetHeader(request, line);
    }

    if (!call.bodyBytes.empty()) {
      request.Call("Send", {ComValue::FromBytes(call.bodyBytes)});
    } else {
      request.Call("Send", {call.bodyText});
    }

    body = request.Get("ResponseBody").ToBytes();
    call.replyHeaders = SpellSetCookie(request.Call("GetallResponseHeaders").ToText());
    call.status = static_cast<int>(request.Get("Status").ToInt());
    call.replyCookies = ReplyCookies(call.replyHeaders);
    if (call.mergeCookies && call.cookies) call.replyCookies = MergeCookies(cookies, call.replyCookies);
  }
  ComUninitialize();
  return body;
}

}  // namespace corvala
