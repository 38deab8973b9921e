/*
 * Table tests for the HTTP text helpers: header line splitting, URL host, port, path and fragment
 * extraction, and merging and de-duplicating cookie lists. The tables fix GBK-aware behavior.
 * Full-width spaces (A1 A1) are trimmed like ASCII spaces, and a byte that could be the trail of a
 * double-byte character is never taken as a delimiter.
 */
#include "framework/web/http_helpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace corvala {
namespace {

struct HeaderCase {
  Text line;
  Text name;
  Text value;
};

// Lines without a usable colon give an empty name and value. Spaces, full-width ones included, are
// trimmed from both parts, but tabs are kept.
TEST(HeaderLine, NameAndValueSplitAtTheFirstColon) {
  const std::vector<HeaderCase> cases = {
      {"Host: a:b", "Host", "a:b"},
      {"Content-Type: text/html", "Content-Type", "text/html"},
      {"no colon here", "", ""},
      {"", "", ""},
      {"  Name  :  value  ", "Name", "value"},
      {"\xA1\xA1Name\xA1\xA1:\xA1\xA1 v \xA1\xA1", "Name", "v"},  // full-width spaces trimmed
      {"X:\tv\t", "X", "\tv\t"},                                  // tabs are not spaces
      {":v", "", "v"},
      {"n:", "n", ""},
      // 0xBA 0x3A would be a colon only at the second byte of a character.
      {"\xBA:x", "", ""},
      {"\xBA:x:y", "\xBA:x", "y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeaderName(c.line), c.name) << c.line;
    EXPECT_EQ(HeaderValue(c.line), c.value) << c.line;
  }
}

// When labelCount n is set, the host keeps n+2 trailing labels, or n+1 with mainDomainOnly. For
// example, "a.b.site.test" with 1 gives "b.site.test", or "site.test" with mainDomainOnly. Without
// labelCount, mainDomainOnly keeps the last two labels.
struct HostCase {
  Text url;
  bool mainDomainOnly;
  bool keepPort;
  std::optional<int> labelCount;
  Text expected;
};

// The port is kept only with keepPort, and empty input gives an empty host.
TEST(UrlHost, TakesTheHostLowerCased) {
  const std::vector<HostCase> cases = {
      {"HTTPS://Site.TEST:8443/a", false, false, {}, "site.test"},
      {"HTTPS://Site.TEST:8443/a", false, true, {}, "site.test:8443"},
      {"http://Host.Test/x?y", false, false, {}, "host.test"},
      {"HtTp://h:80", false, true, {}, "h:80"},
      {"site.test", false, false, {}, "site.test"},
      // A scheme counts only at the start: a URL in the query is not the host.
      {"site.test/?u=http://x/", false, false, {}, "site.test"},
      {"http://site.test/?u=https://x/", false, false, {}, "site.test"},
      {"site.test/?u=HTTPS://x/", false, false, {}, "site.test"},
      {"web.site.test:8080/", true, false, {}, "site.test"},
      {"192.168.1.1", true, false, {}, "1.1"},
      {"localhost", true, false, {}, "localhost"},
      {"http://a.b.site.test/x", false, false, 0, "site.test"},
      {"http://a.b.site.test/x", true, false, 0, "test"},
      {"http://a.b.site.test/x", false, false, 1, "b.site.test"},
      {"http://a.b.site.test/x", true, false, 1, "site.test"},
      {"http://site.test/x", false, false, 0, "site.test"},
      {"http://test/x", true, false, 0, "test"},
      {"https://a.b.site.test:81/x", false, true, 0, "site.test:81"},
      {"a.b.site.test/x?u=http://y.z/", false, false, 0, "site.test"},
      {"", false, false, {}, ""},
      // Double-byte characters keep their bytes (0xC1 0x41 is not "la").
      {"http://\xC1\x41.Test/", false, false, {}, "\xC1\x41.test"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlHost(c.url, c.mainDomainOnly, c.keepPort, c.labelCount), c.expected)
        << c.url << " main=" << c.mainDomainOnly << " port=" << c.keepPort
        << " labels=" << c.labelCount.value_or(-99);
  }
}

// UrlPort reads the leading digits after the host's colon. So "12ab" gives 12, an empty port gives
// 0, and a value past the int range clamps to 2147483647. Without a port, https gives 443 and
// anything else gives 80.
TEST(UrlPort, WrittenPortOrTheSchemesDefault) {
  const std::vector<std::pair<Text, int>> cases = {
      {"http://h:8080/", 8080}, {"http://h:/", 0},        {"https://h/", 443},
      {"h/", 80},               {"HTTPS://h/", 443},      {"https://h:8443/x", 8443},
      {"http://h:12ab/", 12},   {"h/?u=https://x:9/", 80}, {"http://h:99999999999/", 2147483647},
  };
  for (const auto& [url, port] : cases) EXPECT_EQ(UrlPort(url), port) << url;
}

// Unlike UrlPort, RequestPort refuses any port text that is not all digits or that lies outside
// 1..65535. The port ends at "?" or "#", and the colons of a bracketed IPv6 host are not taken as
// a port.
TEST(RequestPort, OnlyPortsFromOneTo65535) {
  const std::vector<std::pair<Text, std::optional<int>>> cases = {
      {"http://h/", 80},
      {"https://h/", 443},
      {"h", 80},
      {"http://h:1/", 1},
      {"http://h:65535/", 65535},
      {"http://h:8080?q=1", 8080},
      {"http://h:8080#top", 8080},
      {"http://[::1]/", 80},
      // 70000 would wrap to 4464 in a 16-bit port.
      {"http://127.0.0.1:70000/?x", std::nullopt},
      {"http://h:65536/", std::nullopt},
      {"http://h:99999999999/", std::nullopt},
      {"http://h:0/", std::nullopt},
      {"http://h:/", std::nullopt},
      {"http://h:x/", std::nullopt},
      {"http://h:12ab/", std::nullopt},
      {"http://h:-1/", std::nullopt},
  };
  for (const auto& [url, port] : cases) EXPECT_EQ(RequestPort(url), port) << url;
}

TEST(UrlWithoutFragment, DropsFromTheFirstHash) {
  EXPECT_EQ(UrlWithoutFragment("http://h/p?q=1#f#g"), "http://h/p?q=1");
  EXPECT_EQ(UrlWithoutFragment("http://h/p"), "http://h/p");
}

// The one-letter and "http" hosts catch a path lookup that would match the host's text inside the
// scheme. No path gives "/", and the fragment is cut even right after "/".
TEST(UrlPath, PathAndQueryWithoutTheFragment) {
  const std::vector<std::pair<Text, Text>> cases = {
      {"http://Host:8080/P?q=1#f", "/P?q=1"},
      {"http://host", "/"},
      {"http://host/", "/"},
      {"host/a/b", "/a/b"},
      {"https://site.test/A/b?c=D", "/A/b?c=D"},
      {"site.test/?u=http://x/", "/?u=http://x/"},
      // The host's letters also occur in the scheme ("t", "s", "http").
      {"http://t/x", "/x"},
      {"https://s/y", "/y"},
      {"http://http/z", "/z"},
      {"http://h/#top", "/"},
  };
  for (const auto& [url, path] : cases) EXPECT_EQ(UrlPath(url), path) << url;
}

struct MergeCase {
  Text sent;
  Text received;
  Text expected;
};

// Received items come first, in their order, followed by sent items whose names are not yet
// present. A value of "deleted" removes the name from both lists, spaces inside items are removed,
// and the empty items left by a trailing ";" vanish.
TEST(MergeCookies, ReceivedWinAndSentFillIn) {
  const std::vector<MergeCase> cases = {
      {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1"},
      {"a=1", "a=deleted", ""},
      {"x=1 2", "", "x=12"},
      {"", "", ""},
      {"", "a=1; a=1", "a=1"},
      {"a=1; a=2", "", "a=1"},  // only the first sent item of a name enters
      {"a=1", "b=deleted; c=3", "c=3; a=1"},
      {"A=1", "a=2", "a=2; A=1"},  // names compare with letter case
      {"a=\xA1\xA1v", "", "a=v"},  // full-width spaces removed too
      {"a=1;", "b=2;", "b=2; a=1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MergeCookies(c.sent, c.received), c.expected) << c.sent << " | " << c.received;
  }
}

// IndexOfText is 1-based and returns the first match, or -1 for none. HasCookieName compares names
// with letter case.
TEST(CookieList, NamesAndIndexes) {
  EXPECT_EQ(CookieName(" a = 1"), "a");
  EXPECT_EQ(CookieName("flag"), "flag");
  EXPECT_EQ(CookieName("=v"), "");
  EXPECT_TRUE(HasCookieName({"x=1", "a=2"}, "a"));
  EXPECT_FALSE(HasCookieName({"x=1", "A=2"}, "a"));
  EXPECT_FALSE(HasCookieName({}, "a"));
  EXPECT_EQ(IndexOfText({"a", "b", "a"}, "a"), 1);
  EXPECT_EQ(IndexOfText({"a", "b"}, "b"), 2);
  EXPECT_EQ(IndexOfText({"a", "b"}, "c"), -1);
  EXPECT_EQ(IndexOfText({}, ""), -1);
}

// Items are split on the whole separator text and rejoined with it. Each item is kept in the order
// it first appears.
TEST(DedupeJoined, FirstOfEqualItemsSurvives) {
  const std::vector<std::vector<Text>> cases = {
      {"a; b; a", "; ", "a; b"},
      {"a,b,a,c,b", ",", "a,b,c"},
      {"", ",", ""},
      {"a,,a,", ",", "a,"},  // the empty piece is an item; the trailing separator adds none
      {"x", ",", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(DedupeJoined(c[0], c[1]), c[2]) << c[0];
}

}  // namespace
}  // namespace corvala
