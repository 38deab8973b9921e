// Page addresses: file URLs, Windows paths and relative references.
#include <gtest/gtest.h>

#include "platform/web_engine/url.h"

namespace wke {
namespace {

// One resolution case: the page address, the reference found in it, and the expected absolute
// address.
struct ResolveCase {
  const char* base;
  const char* relative;
  const char* resolved;
};

class UrlResolution : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(UrlResolution, ResolvesAgainstThePage) {
  // Streams the reference so a failing case can be told apart.
  EXPECT_EQ(ResolveRelativeUrl(GetParam().base, GetParam().relative), GetParam().resolved) << GetParam().relative;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlResolution,
    ::testing::Values(ResolveCase{"file:///C:/app/Data/index.html", "./css/layui.css", "file:///C:/app/Data/css/layui.css"},
                      ResolveCase{"file:///C:/app/Data/index.html", "css/a.js", "file:///C:/app/Data/css/a.js"},
                      ResolveCase{"file:///C:/app/Data/index.html", "../x.html", "file:///C:/app/x.html"},
                      ResolveCase{"file:///C:/app/Data/index.html", "../../../../x.html", "file:///C:/x.html"},
                      ResolveCase{"file:///C:/app/Data/index.html", "/top.html", "file:///C:/top.html"},
                      ResolveCase{"file:///C:/app/Data/index.html", "#part", "file:///C:/app/Data/index.html#part"},
                      ResolveCase{"file:///C:/app/Data/index.html?q", "?r", "file:///C:/app/Data/index.html?r"},
                      ResolveCase{"file:///C:/app/Data/index.html", "sub\\b.html", "file:///C:/app/Data/sub/b.html"},
                      ResolveCase{"file:///C:/app/Data/index.html", "javascript:;", "javascript:;"},
                      ResolveCase{"file:///C:/app/Data/index.html", "D:\\other\\p.html", "file:///D:/other/p.html"},
                      ResolveCase{"file:///C:/app/Data/index.html", "http://example.com/", "http://example.com/"},
                      ResolveCase{"file:///C:/app/Data/index.html", "", "file:///C:/app/Data/index.html"},
                      // A page loaded from a string has no address: its
                      // references resolve from the root, not out of range.
                      ResolveCase{"", "p", "/p"},
                      ResolveCase{"", "../css/a.css", "/css/a.css"}));

TEST(Urls, FilePathsAndUrlsRoundTrip) {
  // The path holds a space and two non-ASCII characters: the space becomes %20 while the other
  // characters appear as raw UTF-8 bytes, and converting back gives the same path even with a
  // query and fragment attached.
  std::wstring path = L"C:\\run dir\\\x63D2\x4EF6\\Data\\index.html";
  std::string url = PathToFileUrl(path);
  EXPECT_EQ(url, "file:///C:/run%20dir/\xE6\x8F\x92\xE4\xBB\xB6/Data/index.html");
  EXPECT_EQ(FileUrlToPath(url), path);
  EXPECT_EQ(FileUrlToPath(url + "?x=1#top"), path);
  // Two-slash forms: a drive letter after the slashes gives a drive path, a host name gives a UNC
  // path; a non-file URL gives an empty path.
  EXPECT_EQ(FileUrlToPath("file://C:/a/b.html"), L"C:\\a\\b.html");
  EXPECT_EQ(FileUrlToPath("file://server/share/a.html"), L"\\\\server\\share\\a.html");
  EXPECT_EQ(FileUrlToPath("http://example.com/"), L"");
}

TEST(Urls, SchemesAreNotDriveLetters) {
  // A single letter before the colon is a drive, not a scheme; schemes come back lower-cased, and
  // text with no colon has none.
  EXPECT_EQ(SchemeOf("C:\\x"), "");
  EXPECT_EQ(SchemeOf("FILE:///C:/x"), "file");
  EXPECT_EQ(SchemeOf("javascript:void(0)"), "javascript");
  EXPECT_EQ(SchemeOf("index.html"), "");
}

}  // namespace
}  // namespace wke
