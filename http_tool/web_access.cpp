/*
 * Sends one HTTP request through WinINet functions bound from wininet.dll at call time, and
 * returns the reply body. WebAccess opens the session, connection and request handles in that
 * order, closing the ones already opened when a later one fails. It then sends the completed
 * headers and body and reads the reply in chunks, calling onProgress as it goes. It queries the
 * reply header block before closing the handles in reverse order, and takes the reply cookies from
 * that block last.
 */
#include "http_tool/web_access.h"

#include <windows.h>
#include <wininet.h>

#include "framework/gbk_text.h"
#include "framework/web/http_helpers.h"
#include "framework/web/web_access_object.h"

namespace corvala {
namespace {

// Size of the stack buffer each InternetReadFile call fills; every non-empty read also calls
// onProgress.
constexpr DWORD kReadChunk = 1024;
// First size tried for the reply header block; QueryReplyHeaders grows it when WinINet reports
// that more is needed.
constexpr DWORD kHeaderBuffer = 5000;

// The WinINet entry points the request uses, bound from wininet.dll by name.
struct WinInet {
  // Freed by the destructor, so every bound pointer is usable only while this object lives.
  HMODULE module = nullptr;
  decltype(&InternetOpenA) open = nullptr;
  decltype(&InternetConnectA) connect = nullptr;
  decltype(&HttpOpenRequestA) openRequest = nullptr;
  decltype(&HttpSendRequestA) send = nullptr;
  decltype(&InternetReadFile) read = nullptr;
  decltype(&HttpQueryInfoA) query = nullptr;
  decltype(&InternetCloseHandle) close = nullptr;

  template <typename F>
  void Bind(F& target, const char* name) {
    // GetProcAddress gives a generic function pointer; passing it through void* casts it to the
    // exact signature, and a missing export leaves the target null.
    target = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  bool Load() {
    module = LoadLibraryA("wininet.dll");
    if (!module) return false;
    Bind(open, "InternetOpenA");
    Bind(connect, "InternetConnectA");
    Bind(openRequest, "HttpOpenRequestA");
    Bind(send, "HttpSendRequestA");
    Bind(read, "InternetReadFile");
    Bind(query, "HttpQueryInfoA");
    Bind(close, "InternetCloseHandle");
    return open && connect && openRequest && send && read && query && close;
  }
  ~WinInet() {
    if (module) FreeLibrary(module);
  }
};

bool Contains(const Text& text, const Text& marker) { return FindMarker(text, marker).has_value(); }

// The whole reply header block. A block that does not fit the first buffer is
// asked for again at the size WinINet reports; a failed query gives nothing.
Text QueryReplyHeaders(const WinInet& api, HINTERNET request) {
  DWORD size = kHeaderBuffer;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // One byte more than is offered to WinINet, so a terminating zero always has room.
    Text buffer(size + 1, '\0');
    DWORD length = size;
    if (api.query(request, HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &length, nullptr)) {
      buffer.resize(std::min<std::size_t>(length, size));
      const std::size_t zero = buffer.find('\0');
      if (zero != Text::npos) buffer.resize(zero);
      return buffer;
    }
    // Example: a 7000-byte block fails the 5000-byte try with ERROR_INSUFFICIENT_BUFFER and the
    // needed size in length, so the next try offers that size; any other failure, or a size that
    // would not grow, ends the search.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || length <= size) return {};
    size = length;
  }
  return {};
}

}  // namespace

Text AgentFromHeaders(const Text& headers) {
  for (const Text& line : SplitText(headers, "\r\n")) {
    if (LowerAscii(HeaderName(line)) != "user-agent") continue;
    const Text agent = HeaderValue(line);
    if (!agent.empty()) return agent;
    // An empty value on the first User-Agent line ends the search; later User-Agent lines are not
    // looked at.
    break;
  }
  return kDefaultAgent;
}

Text CompleteWinInetHeaders(const Text& headers, const Text& url, const Text& cookies) {
  Text completed = CompleteRequestHeaders(headers, url, false);
  // Cookie text that already contains the "Cookie:" marker is added as whole lines; otherwise it
  // gets the header name, e.g. "a=1" becomes "Cookie: a=1".
  if (!cookies.empty()) completed += Contains(cookies, "Cookie:") ? "\r\n" + cookies : "\r\nCookie: " + cookies;
  // An empty line inside the block would end the request's headers early.
  Text kept;
  for (const Text& line : SplitText(completed, "\r\n")) {
    if (line.empty()) continue;
    if (!kept.empty()) kept += "\r\n";
    kept += line;
  }
  return kept;
}

bool IsSecureUrl(const Text& url) { return LowerAscii(url.substr(0, 8)) == "https://"; }

Text WinInetProxyList(const Text& proxy, bool secure) {
  if (proxy.empty()) return {};
  return secure ? proxy : "http=" + proxy;
}

Bytes WebAccess(WebAccessRequest& call) {
  // Checked before the library is even loaded: a port beyond 16 bits would
  // wrap to another port and the request would go to another server.
  const std::optional<int> port = RequestPort(call.url);
  if (!port) return {};
  WinInet api;
  if (!api.Load()) return {};
  const int method = call.method < 0 || call.method > 2 ? 0 : call.method;
  const bool secure = IsSecureUrl(call.url);
  const Text agent = AgentFromHeaders(call.headers);
  const Text proxyList = WinInetProxyList(call.proxy, secure);

  HINTERNET internet = api.open(agent.c_str(), call.proxy.empty() ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PROXY,
                                proxyList.c_str(), "", 0);
  if (!internet) return {};
  const Text host = UrlHost(call.url);
  HINTERNET connection = api.connect(internet, host.c_str(), static_cast<INTERNET_PORT>(*port), "", "",
                                     INTERNET_SERVICE_HTTP, 0, 0);
  if (!connection) {
    api.close(internet);
    return {};
  }
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
  // Given cookies, even empty ones, turn off WinINet's own cookie handling, so the only cookie
  // line is the one built below.
  if (call.cookies) flags |= INTERNET_FLAG_NO_COOKIES;
  if (call.noRedirect) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= secure ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  const Text path = UrlPath(call.url);
  HINTERNET request = api.openRequest(connection, HttpVerb(method), path.c_str(), "HTTP/1.1", nullptr, nullptr, flags, 0);
  if (!request) {
    api.close(connection);
    api.close(internet);
    return {};
  }

  const Text cookies = call.cookies.value_or(Text());
  // The completed headers replace the caller's before the send, so the record shows what was sent
  // even when the send fails.
  call.headers = CompleteWinInetHeaders(call.headers, call.url, cookies);
  Bytes sent;
  // GET never carries a body; POST and HEAD send bodyBytes, or bodyText converted when bodyBytes
  // is empty.
  if (method != 0) sent = call.bodyBytes.empty() ? TextToBytes(call.bodyText) : call.bodyBytes;
  const bool delivered = api.send(request, call.headers.c_str(), static_cast<DWORD>(call.headers.size()), sent.empty() ? nullptr : sent.data(),
           static_cast<DWORD>(sent.size()));
  if (call.onProgress) call.onProgress();

  Bytes body;
  uint8_t chunk[kReadChunk];
  for (;;) {
    DWORD count = 0;
    if (!api.read(request, chunk, kReadChunk, &count) || count == 0) break;
    if (call.onProgress) call.onProgress();
    body.insert(body.end(), chunk, chunk + count);
  }
  // Without a reply there is no header block, whatever the query says
  // (Wine's WinINet answers it with a bare CR LF).
  call.replyHeaders = delivered ? SpellSetCookie(QueryReplyHeaders(api, request)) : Text();
  api.close(request);
  api.close(connection);
  api.close(internet);

  call.replyCookies = ReplyCookies(call.replyHeaders);
  // Merging needs the sent cookies, so it is skipped when none were given.
  if (call.mergeCookies && call.cookies) call.replyCookies = MergeCookies(*call.cookies, call.replyCookies);
  return body;
}

}  // namespace corvala
