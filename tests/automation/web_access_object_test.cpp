/*
 * Tests WebAccessObject, which sends one request through the WinHttp request object and writes
 * status, reply headers, reply cookies and, on request, the completed headers back into the
 * WebObjectRequest it was given. A local test server answers and records each request, so the
 * tests compare what was sent as well as what came back. The header-completion and cookie helpers
 * are also tested on their own. Where Wine's request object behaves differently, IsWine picks the
 * expectation at run time.
 */
#include "framework/web/web_access_object.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "framework/web/reply_decoders.h"
#include "tests/automation/apartment_guard.h"
#include "tests/harness/http_test_server.h"

namespace corvala {
namespace {

using harness::CannedReply;
using harness::HttpTestServer;
namespace paths = harness::test_paths;

// Wine's WinHttp request object differs from the system's in three places
// the tests record (see IsWine below).
bool IsWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The agent line that header completion adds; both the helper tests and the recorded requests
// compare against it.
const Text kAgentLine = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// Each test gets a fresh server started in SetUp; Request aims a record at one of its paths and
// leaves every other field at its default.
class WebAccessObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()); }
  WebObjectRequest Request(const char* path) {
    WebObjectRequest request;
    request.url = server_.Url(path);
    return request;
  }
  HttpTestServer server_;
};

TEST(ObjectHeaders, AreCompletedWithTheMissingLinesInOrder) {
  // With no headers given, completion adds Accept, Referer (the URL passed), Accept-Language,
  // User-Agent and Content-Type in that order, joined by CRLF with none after the last.
  EXPECT_EQ(CompleteObjectHeaders("", "http://h/"),
            "Accept: */*\r\nReferer: http://h/\r\nAccept-Language: zh-cn\r\n" + kAgentLine +
                "\r\nContent-Type: application/x-www-form-urlencoded");
  // The tests match letter case exactly: a lower-case agent gets a second one.
  const Text completed = CompleteObjectHeaders("user-agent: X", "u");
  EXPECT_NE(completed.find("user-agent: X\r\nAccept: */*"), Text::npos);
  EXPECT_NE(completed.find("\r\n" + kAgentLine), Text::npos);
  // When all five names are already present with the same letter case, completion changes nothing.
  EXPECT_EQ(CompleteObjectHeaders("Accept: a\r\nReferer: r\r\nAccept-Language: en\r\nUser-Agent: me\r\n"
                                  "Content-Type: text/plain",
                                  "u"),
            "Accept: a\r\nReferer: r\r\nAccept-Language: en\r\nUser-Agent: me\r\nContent-Type: text/plain");
}

TEST(ReplyCookieLines, AreSpelledAlikeAndTheirItemsJoined) {
  // SpellSetCookie rewrites any letter case of the name as Set-Cookie and keeps the rest of the
  // line; ReplyCookies keeps each cookie's first item only, so "c=3;x" gives c=3, and joins them
  // with "; ".
  const Text headers = "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nset-cookie: b=2\r\nSET-COOKIE:c=3;x\r\n\r\n";
  const Text spelled = SpellSetCookie(headers);
  EXPECT_EQ(spelled, "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\nSet-Cookie:c=3;x\r\n\r\n");
  EXPECT_EQ(ReplyCookies(spelled), "a=1; b=2; c=3");
  EXPECT_EQ(ReplyCookies("HTTP/1.1 200 OK\r\n\r\n"), "");
}

TEST_F(WebAccessObjectTest, AGetArrivesWithTheCompletedHeadersInOrderAndOneCookie) {
  WebObjectRequest request = Request("/text?q=1");
  // The given headers keep their place ahead of the added ones, and the record's headers field
  // comes back as the completed text.
  request.headers = "X-First: 1\r\nX-Second: two";
  request.cookies = "a=1; b=2";
  const Bytes body = WebAccessObject(request);
  EXPECT_EQ(BytesToText(body), "hello");
  EXPECT_EQ(request.status, 200);
  EXPECT_EQ(request.headers, "X-First: 1\r\nX-Second: two\r\nAccept: */*\r\nReferer: " + request.url +
                                 "\r\nAccept-Language: zh-cn\r\n" + kAgentLine +
                                 "\r\nContent-Type: application/x-www-form-urlencoded");
  const auto recorded = server_.LastRequest();
  EXPECT_EQ(recorded.requestLine, "GET /text?q=1 HTTP/1.1");
  std::vector<std::string> ours;
  for (const std::string& name : recorded.HeaderNames()) {
    // Host, Connection and Content-Length are left out of the comparison; the rest must match in
    // order, with the Cookie line first and sent once.
    if (name != "Host" && name != "Connection" && name != "Content-Length") ours.push_back(name);
  }
  EXPECT_EQ(ours, (std::vector<std::string>{"Cookie", "X-First", "X-Second", "Accept", "Referer", "Accept-Language",
                                             "User-Agent", "Content-Type"}));
  EXPECT_EQ(recorded.HeaderCount("Cookie"), 1);
  EXPECT_EQ(recorded.Header("Cookie"), "a=1; b=2");
  EXPECT_EQ(recorded.HeaderCount("User-Agent"), 1);
  EXPECT_EQ(recorded.Header("Referer"), request.url);
  EXPECT_EQ(recorded.body, "");
}

TEST_F(WebAccessObjectTest, APostSendsTheBodyBytesOrElseTheBodyText) {
  WebObjectRequest bytes = Request(paths::kText);
  // Method 1 sends a POST; a non-empty bodyBytes goes out byte for byte, zero included, and
  // bodyText is then ignored.
  bytes.method = 1;
  bytes.bodyBytes = {'x', '=', 0x00, 0xFF, 0xD6, 0xD0};
  bytes.bodyText = "ignored";
  WebAccessObject(bytes);
  auto recorded = server_.LastRequest();
  EXPECT_EQ(recorded.method, "POST");
  // The length 6 is needed, as the literal holds a zero byte that would otherwise end the string.
  EXPECT_EQ(recorded.body, std::string("x=\0\xFF\xD6\xD0", 6));

  WebObjectRequest text = Request(paths::kText);
  text.method = 1;
  text.bodyText = "x=1&y=2";
  WebAccessObject(text);
  EXPECT_EQ(server_.LastRequest().body, "x=1&y=2");
}

TEST_F(WebAccessObjectTest, AnyMethodSendsItsBodyAndOtherMethodsCountAsGet) {
  WebObjectRequest get = Request(paths::kText);
  // Method 7 goes out as GET and method 2 as HEAD.
  get.method = 7;
  get.bodyText = "x=1";
  WebAccessObject(get);
  const auto recorded = server_.LastRequest();
  EXPECT_EQ(recorded.method, "GET");
  // Wine's object sends no text body with a GET; the call still passes it.
  EXPECT_EQ(recorded.body, IsWine() ? "" : "x=1") << recorded.raw;

  WebObjectRequest head = Request(paths::kText);
  head.method = 2;
  WebAccessObject(head);
  EXPECT_EQ(server_.LastRequest().method, "HEAD");
  EXPECT_EQ(head.status, 200);
}

TEST_F(WebAccessObjectTest, ACookieTextWrittenAsAHeaderLineIsSentWithoutItsPrefix) {
  WebObjectRequest request = Request(paths::kText);
  // The "Cookie: " prefix is stripped before sending, and the cookie sent comes back in
  // replyCookies.
  request.cookies = "Cookie: a=1";
  WebAccessObject(request);
  const auto recorded = server_.LastRequest();
  EXPECT_EQ(recorded.HeaderCount("Cookie"), 1);
  EXPECT_EQ(recorded.Header("Cookie"), "a=1");
  EXPECT_EQ(request.replyCookies, "a=1");
}

TEST_F(WebAccessObjectTest, LinesWithoutANameAndEmptyLinesAreNotSent) {
  WebObjectRequest request = Request(paths::kText);
  // Blank lines, a line with no colon and a line whose name is empty are left out; the named lines
  // around them still go out.
  request.headers = "X-A: 1\r\n\r\n1.2.3.4\r\n: nameless\r\nX-B: 2\r\n";
  const Bytes body = WebAccessObject(request);
  EXPECT_EQ(BytesToText(body), "hello");
  const auto recorded = server_.LastRequest();
  EXPECT_EQ(recorded.Header("X-A"), "1");
  EXPECT_EQ(recorded.Header("X-B"), "2");
  EXPECT_EQ(recorded.headerBlock.find("1.2.3.4"), std::string::npos);
  EXPECT_EQ(recorded.headerBlock.find("nameless"), std::string::npos);
}

TEST_F(WebAccessObjectTest, ReplyHeadersAndCookiesComeBackMergedOrNot) {
  // Every Set-Cookie name in the reply headers comes back spelled alike; with no cookies given,
  // replyCookies holds the reply's cookies alone.
  WebObjectRequest plain = Request(paths::kCookies);
  EXPECT_EQ(BytesToText(WebAccessObject(plain)), "cookies");
  EXPECT_NE(plain.replyHeaders.find("HTTP/1.1 200 OK\r\n"), Text::npos);
  EXPECT_NE(plain.replyHeaders.find("Set-Cookie: b=2\r\n"), Text::npos);
  EXPECT_NE(plain.replyHeaders.find("Set-Cookie: c=3; HttpOnly\r\n"), Text::npos);
  EXPECT_EQ(plain.replyHeaders.find("set-cookie"), Text::npos);
  EXPECT_EQ(plain.replyHeaders.find("SET-COOKIE"), Text::npos);
  EXPECT_EQ(plain.replyCookies, "a=1; b=2; c=3; d=4");  // cookies not given: no merge

  WebObjectRequest merged = Request(paths::kCookies);
  // Merged, the reply's b=2 replaces the sent b=9, and the sent z=26, which the reply lacks, is
  // added at the end.
  merged.cookies = "b=9; z=26";
  WebAccessObject(merged);
  EXPECT_EQ(merged.replyCookies, "a=1; b=2; c=3; d=4; z=26");

  WebObjectRequest unmerged = Request(paths::kCookies);
  unmerged.cookies = "z=26";
  unmerged.mergeCookies = false;
  WebAccessObject(unmerged);
  EXPECT_EQ(unmerged.replyCookies, "a=1; b=2; c=3; d=4");

  WebObjectRequest empty = Request(paths::kCookies);
  empty.cookies = "";  // given, though empty: merged all the same
  // Both lines set s; merged, it appears once, and the space inside its value is removed, giving
  // s=ab.
  server_.SetReply("/spaced", {200, "OK", {"Set-Cookie: s=a b; path=/", "Set-Cookie: s=a b"}, ""});
  empty.url = server_.Url("/spaced");
  WebAccessObject(empty);
  EXPECT_EQ(empty.replyCookies, "s=ab");
}

TEST_F(WebAccessObjectTest, ARedirectIsFollowedUnlessNoRedirectIsAsked) {
  WebObjectRequest stay = Request(paths::kRedirect);
  // With noRedirect the 302 reply itself comes back, with its body, status and Location line,
  // after a single request; without it the server sees a second request for /text.
  stay.noRedirect = true;
  EXPECT_EQ(BytesToText(WebAccessObject(stay)), "moved");
  EXPECT_EQ(stay.status, 302);
  EXPECT_NE(stay.replyHeaders.find("Location: /text"), Text::npos);
  EXPECT_EQ(server_.Requests().size(), 1u);

  server_.ClearRequests();
  WebObjectRequest follow = Request(paths::kRedirect);
  EXPECT_EQ(BytesToText(WebAccessObject(follow)), "hello");
  EXPECT_EQ(follow.status, 200);
  ASSERT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ(server_.Requests()[1].target, "/text");
}

TEST_F(WebAccessObjectTest, BodiesComeBackByteForByte) {
  // Large, binary and multi-byte bodies, and a text of escape sequences, must come back exactly as
  // the server sent them, with nothing decoded.
  struct Case {
    const char* path;
    std::string body;
  } cases[] = {{paths::kLarge, HttpTestServer::LargeBody()},
               {paths::kPng, HttpTestServer::PngBody()},
               {paths::kUtf8, "\xe4\xb8\xad\xe6\x96\x87"},
               {paths::kGbk, "\xd6\xd0\xce\xc4"},
               {paths::kEscapes, "\\u4e2d\\u6587"}};
  for (const Case& c : cases) {
    WebObjectRequest request = Request(c.path);
    const Bytes body = WebAccessObject(request);
    EXPECT_EQ(std::string(body.begin(), body.end()), c.body) << c.path;
  }
  // A path the server does not know still completes, with status 404.
  WebObjectRequest missing = Request("/nowhere");
  WebAccessObject(missing);
  EXPECT_EQ(missing.status, 404);
}

TEST_F(WebAccessObjectTest, AReplyHeaderBlockOverFiveThousandBytesComesBackWhole) {
  WebObjectRequest request = Request(paths::kLargeHeaders);
  EXPECT_EQ(BytesToText(WebAccessObject(request)), "long headers");
  if (IsWine()) {
    // Wine's GetAllResponseHeaders cuts the long line short; the lines
    // after it come back.
    EXPECT_EQ(request.replyHeaders.find(HttpTestServer::LargeHeaderValue()), Text::npos);
    EXPECT_LT(request.replyHeaders.size(), 5000u);
    EXPECT_EQ(request.replyCookies, "long=1");
  } else {
    EXPECT_NE(request.replyHeaders.find(HttpTestServer::LargeHeaderValue()), Text::npos);
    EXPECT_EQ(request.replyCookies, "long=1");
  }
}

// Sends on a thread of its own so the test can bound its wait; the reply body goes back through
// bodyBytes, which the test presets to see it cleared.
DWORD WINAPI SendOnWorker(void* request) {
  WebObjectRequest& call = *static_cast<WebObjectRequest*>(request);
  const Bytes body = WebAccessObject(call);
  call.bodyBytes = body;  // the reply body, handed back through the record
  return 0;
}

TEST_F(WebAccessObjectTest, ATimeOutAgainstASilentServerReturnsEmpty) {
  WebObjectRequest request = Request(paths::kNever);
  request.timeout = 1;
  request.cookies = "a=1";
  // Every reply field is preset, so the checks below show that the time-out clears body, status
  // and reply headers, while replyCookies still receives the sent cookies.
  request.replyHeaders = "left over";
  request.bodyBytes = {'b'};
  HANDLE worker = CreateThread(nullptr, 0, SendOnWorker, &request, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  // On the system's object the send must end within eight seconds; under Wine this wait times out
  // instead, and stopping the server lets Send end.
  const DWORD waited = WaitForSingleObject(worker, 8000);
  if (IsWine()) {
    // Wine's object ignores its receive time-out: Send waits until the
    // server closes the connection.
    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_TIMEOUT));
    server_.Stop();
    EXPECT_EQ(WaitForSingleObject(worker, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
  } else {
    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0));
    WaitForSingleObject(worker, INFINITE);
  }
  CloseHandle(worker);
  EXPECT_TRUE(request.bodyBytes.empty());
  EXPECT_EQ(request.status, 0);
  EXPECT_EQ(request.replyHeaders, "");
  EXPECT_EQ(request.replyCookies, "a=1");  // the sent cookies, merged with nothing
}

TEST_F(WebAccessObjectTest, ProxyCredentialsGoToTheNamedProxy) {
  // The test server stands in for the proxy: a request through a proxy
  // names the whole URL in its request line.
  const std::string proxy = "127.0.0.1:" + std::to_string(server_.Port());
  WebObjectRequest basic;
  basic.url = "http://far.example.test/text";
  basic.proxy = proxy;
  basic.proxyUser = "user";
  basic.proxyPassword = "pw";
  const Bytes body = WebAccessObject(basic);
  if (IsWine()) {
    // Wine's object takes SetProxy without complaint but then resolves the
    // target host itself: Send fails and nothing reaches the proxy.
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(basic.status, 0);
    EXPECT_TRUE(server_.Requests().empty());
    return;
  }
  auto recorded = server_.LastRequest();
  EXPECT_EQ(recorded.requestLine, "GET http://far.example.test/text HTTP/1.1");
  // The credentials go out as Basic authorization: the base64 of "user:pw".
  EXPECT_EQ(recorded.Header("Proxy-Authorization"), "Basic " + Base64Encode(TextToBytes("user:pw")));

  WebObjectRequest none = basic;
  // proxyMode 2 still sends through the named proxy, as the full-URL request line shows, but with
  // no Proxy-Authorization header.
  none.proxyMode = 2;
  WebAccessObject(none);
  recorded = server_.LastRequest();
  EXPECT_EQ(recorded.requestLine, "GET http://far.example.test/text HTTP/1.1");
  EXPECT_EQ(recorded.HeaderCount("Proxy-Authorization"), 0);
}

TEST_F(WebAccessObjectTest, TheCallersRequestObjectIsUsedAndKept) {
  // This test creates its own COM object, so it holds an apartment for as long as that object
  // lives.
  ApartmentGuard apartment;
  WebObjectRequest request = Request(paths::kText);
  request.requestObject = ComObject::Create("WinHttp.WinHttpRequest.5.1");
  ASSERT_TRUE(request.requestObject);
  request.timeout = -1;
  EXPECT_EQ(BytesToText(WebAccessObject(request)), "hello");
  // The object still answers for the exchange it made.
  EXPECT_EQ(request.requestObject.Get("Status").ToInt(), 200);
}

}  // namespace
}  // namespace corvala
