/*
 * Tests WebAccess and its header helpers. The plain functions are checked against tables of cases.
 * WebAccessTest starts a local HttpTestServer for each test and compares what the server received
 * with what the request asked for. WebAccess writes the completed headers, replyHeaders and
 * replyCookies back into the WebAccessRequest it is given, so each test reads those fields after
 * the call.
 */
#include "http_tool/web_access.h"

#include <gtest/gtest.h>

#include "tests/harness/http_test_server.h"

namespace corvala {
namespace {

using harness::CannedReply;
using harness::HttpTestServer;
namespace paths = harness::test_paths;

// The User-Agent that is sent when the headers give none; it is also compared with what the server
// received.
const Text kAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

TEST(WinInetAgent, UserAgentLineInAnyCaseElseTheDefault) {
  // Only a line whose name is exactly User-Agent, in any letter case, counts, and its value is
  // trimmed of spaces. An empty value, or a longer name that ends in User-Agent, falls back to
  // kAgent.
  struct Case {
    Text headers;
    Text agent;
  } cases[] = {
      {"", kAgent},
      {"Accept: a", kAgent},
      {"User-Agent: X", "X"},
      {"user-agent: X", "X"},
      {"Accept: a\r\nUSER-AGENT:  Y z \r\nReferer: r", "Y z"},
      {"User-Agent:", kAgent},
      {"X-User-Agent: no", kAgent},
  };
  for (const Case& c : cases) EXPECT_EQ(AgentFromHeaders(c.headers), c.agent) << c.headers;
}

TEST(WinInetHeaders, CompletedInOrderWithCookiesAndNoEmptyLines) {
  // With nothing given, four lines come in this order, and the Referer is the URL itself.
  EXPECT_EQ(CompleteWinInetHeaders("", "http://h/p", ""),
            "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\n"
            "Content-Type: application/x-www-form-urlencoded");
  // The fragment stays with the page.
  EXPECT_EQ(CompleteWinInetHeaders("", "http://h/p?q=1#frag", "").substr(0, 38),
            "Accept: */*\r\nReferer: http://h/p?q=1\r\n");
  // Letter case matters in the tests: a lower-case accept line gets its own.
  EXPECT_EQ(CompleteWinInetHeaders("accept: text/html", "u", "").substr(0, 32), "accept: text/html\r\nAccept: */*\r\n");
  // The empty line inside the given block is dropped, so the first 18 bytes run from Accept
  // straight to X: 1 and then to the R of the added Referer.
  EXPECT_EQ(CompleteWinInetHeaders("Accept: a\r\n\r\nX: 1\r\n", "u", "").substr(0, 18), "Accept: a\r\nX: 1\r\nR");
  const Text plain = CompleteWinInetHeaders("", "u", "a=1");
  const Text prefixed = CompleteWinInetHeaders("", "u", "Cookie: a=1");
  EXPECT_EQ(plain.substr(plain.size() - 13), "\r\nCookie: a=1");
  // Cookies given with or without a Cookie: prefix end up as the same last line.
  EXPECT_EQ(prefixed, plain);
}

TEST(WinInetProxy, SecureRequestsTakeTheProxyAsGiven) {
  EXPECT_TRUE(IsSecureUrl("HTTPS://h/"));
  EXPECT_FALSE(IsSecureUrl("h/https://"));
  // Only plain-HTTP requests get the http= prefix; secure ones pass the proxy as typed, and an
  // empty proxy stays empty.
  EXPECT_EQ(WinInetProxyList("10.0.0.1:8080", false), "http=10.0.0.1:8080");
  EXPECT_EQ(WinInetProxyList("10.0.0.1:8080", true), "10.0.0.1:8080");
  EXPECT_EQ(WinInetProxyList("", false), "");
}

class WebAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()); }
  WebAccessRequest Request(const char* path) {
    WebAccessRequest request;
    request.url = server_.Url(path);
    return request;
  }
  HttpTestServer server_;
};

TEST_F(WebAccessTest, MethodsArriveWithCompletedHeadersAndBody) {
  struct Case {
    int method;
    const char* verb;
    Text sentBody;
  } cases[] = {{0, "GET", ""}, {7, "GET", ""}, {1, "POST", "x=1"}, {2, "HEAD", "x=1"}};
  for (const Case& c : cases) {
    server_.ClearRequests();
    WebAccessRequest request = Request("/text?q=1");
    request.method = c.method;
    request.bodyText = "x=1";
    const Bytes body = WebAccess(request);
    const auto received = server_.LastRequest();
    EXPECT_EQ(received.method, c.verb);
    EXPECT_EQ(received.target, "/text?q=1");
    EXPECT_EQ(received.body, c.sentBody) << c.verb;
    EXPECT_EQ(received.Header("Accept"), "*/*");
    EXPECT_EQ(received.Header("Referer"), request.url);
    EXPECT_EQ(received.Header("Accept-Language"), "zh-cn");
    EXPECT_EQ(received.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received.Header("User-Agent"), kAgent);
    EXPECT_EQ(body, c.method == 2 ? Bytes() : TextToBytes("hello")) << c.verb;
    // The completed header block is written back into request.headers.
    EXPECT_NE(request.headers.find("Referer: " + request.url), Text::npos);
    EXPECT_EQ(request.replyHeaders.substr(0, 15), "HTTP/1.1 200 OK");
  }
}

TEST_F(WebAccessTest, BodyBytesAndTheAgentOfAHeaderLine) {
  WebAccessRequest request = Request(paths::kText);
  request.method = 1;
  request.bodyText = "ignored";
  // bodyBytes, holding a zero and a 0xFF byte, win over bodyText and arrive byte for byte.
  request.bodyBytes = {'a', 0, 0xff, 'b'};
  request.headers = "user-agent: Probe/1\r\n\r\nX-Extra: 1\r\n";
  WebAccess(request);
  const auto received = server_.LastRequest();
  EXPECT_EQ(received.body, std::string("a\0\xff" "b", 4));
  EXPECT_EQ(received.Header("X-Extra"), "1");
  EXPECT_EQ(received.Header("User-Agent"), "Probe/1");
  EXPECT_EQ(request.headers.find("\r\n\r\n"), Text::npos);
}

TEST_F(WebAccessTest, CookiesGoAsOneHeaderAndReplyCookiesMerge) {
  WebAccessRequest request = Request(paths::kCookies);
  request.cookies = "s=9; a=0";
  WebAccess(request);
  const auto received = server_.LastRequest();
  EXPECT_EQ(received.HeaderCount("Cookie"), 1);
  EXPECT_EQ(received.Header("Cookie"), "s=9; a=0");
  // The given cookies go out as one Cookie header. replyCookies joins a to d from the reply with
  // s=9 from the cookies that were sent, and Set-Cookie lines in any letter case are removed from
  // replyHeaders.
  EXPECT_EQ(request.replyCookies, "a=1; b=2; c=3; d=4; s=9");
  EXPECT_EQ(request.replyHeaders.find("set-cookie"), Text::npos);
  EXPECT_EQ(request.replyHeaders.find("SET-COOKIE"), Text::npos);

  WebAccessRequest unmerged = Request(paths::kCookies);
  unmerged.cookies = "s=9";
  unmerged.mergeCookies = false;
  WebAccess(unmerged);
  // With mergeCookies false, only the reply's own cookies come back.
  EXPECT_EQ(unmerged.replyCookies, "a=1; b=2; c=3; d=4");
}

TEST_F(WebAccessTest, GivenEmptyCookiesBypassTheLibrarysCookieStore) {
  WebAccessRequest stored = Request(paths::kCookies);  // no cookies given: the store may keep a=1
  WebAccess(stored);
  WebAccessRequest bypassed = Request(paths::kText);
  // An empty cookies field keeps any cookie the library stored from the first call out of the
  // request.
  bypassed.cookies = "";
  WebAccess(bypassed);
  EXPECT_EQ(server_.LastRequest().HeaderCount("Cookie"), 0);
  EXPECT_EQ(bypassed.headers.find("Cookie"), Text::npos);
  WebAccessRequest merged = Request(paths::kCookies);
  merged.cookies = "";
  WebAccess(merged);
  EXPECT_EQ(server_.LastRequest().HeaderCount("Cookie"), 0);
  EXPECT_EQ(merged.replyCookies, "a=1; b=2; c=3; d=4");  // spaces gone, still merged
}

TEST_F(WebAccessTest, NoRedirectReturnsTheRedirect) {
  WebAccessRequest held = Request(paths::kRedirect);
  held.noRedirect = true;
  // noRedirect returns the 302 reply's own body and sends no second request; the default follows
  // the redirect to paths::kText.
  EXPECT_EQ(WebAccess(held), TextToBytes("moved"));
  EXPECT_EQ(held.replyHeaders.substr(0, 12), "HTTP/1.1 302");
  EXPECT_EQ(server_.Requests().size(), 1u);

  WebAccessRequest followed = Request(paths::kRedirect);
  EXPECT_EQ(WebAccess(followed), TextToBytes("hello"));
  EXPECT_EQ(server_.LastRequest().target, paths::kText);
}

TEST_F(WebAccessTest, LargeBodiesAndHeaderBlocksArriveWhole) {
  WebAccessRequest large = Request(paths::kLarge);
  EXPECT_EQ(WebAccess(large), TextToBytes(HttpTestServer::LargeBody()));

  // Many lines of 600 bytes: Wine's WinINet cuts a single header line at
  // about 4 KB, so the block is made long from lines it keeps whole.
  CannedReply reply;
  // Twelve lines of 600 bytes make more than 7000 bytes of headers. Each line must come back
  // whole, and the Set-Cookie line among them still reaches replyCookies.
  for (int i = 0; i < 12; ++i) reply.headerLines.push_back("X-Fill-" + std::to_string(i) + ": " + Text(600, 'a' + i));
  reply.headerLines.push_back("Set-Cookie: long=1; path=/");
  reply.body = "long headers";
  server_.SetReply("/many-headers", reply);
  WebAccessRequest longHeaders = Request("/many-headers");
  EXPECT_EQ(WebAccess(longHeaders), TextToBytes("long headers"));
  EXPECT_GT(longHeaders.replyHeaders.size(), 7000u);
  for (const Text& line : reply.headerLines) EXPECT_NE(longHeaders.replyHeaders.find(line + "\r\n"), Text::npos);
  EXPECT_EQ(longHeaders.replyCookies, "long=1");
}

TEST_F(WebAccessTest, ProxyReceivesTheRequestForTheTypedUrl) {
  WebAccessRequest request;
  request.url = "http://corvala.invalid/text";
  // The proxy is the local server, so the host in the URL never has to resolve. The server sees
  // the typed URL as the target and the typed host in Host.
  request.proxy = "127.0.0.1:" + std::to_string(server_.Port());
  WebAccess(request);
  const auto received = server_.LastRequest();
  // Wine's WinINet writes the default port into the proxied target
  // ("http://corvala.invalid:80/text"); both name the typed URL.
  EXPECT_TRUE(received.target == "http://corvala.invalid/text" || received.target == "http://corvala.invalid:80/text")
      << received.target;
  EXPECT_EQ(received.Header("Host"), "corvala.invalid");
}

TEST(WebAccessFailure, UnreachableHostGivesEmptyReply) {
  WebAccessRequest request;
  // Port 1 on the local machine is expected to refuse the connection. The reply is then empty, and
  // replyHeaders, set to "before", is cleared.
  request.url = "http://127.0.0.1:1/";
  request.replyHeaders = "before";
  EXPECT_TRUE(WebAccess(request).empty());
  EXPECT_EQ(request.replyHeaders, "");
  EXPECT_EQ(request.replyCookies, "");
}

}  // namespace
}  // namespace corvala
