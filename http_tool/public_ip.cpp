#include "http_tool/public_ip.h"

#include "framework/gbk_text.h"
#include "http_tool/web_access.h"

namespace corvala {
namespace {

// A page read as GBK text, as it arrived (up to a zero byte, as text ends).
Text FetchPage(const Text& url) {
  if (url.empty()) return {};
  WebAccessRequest request;
  request.url = url;
  const Text page = BytesToText(WebAccess(request));
  return page.substr(0, page.find('\0'));
}

}  // namespace

Text LookupPublicIp(const Text& echoPage, Text& location) {
  const Text page = FetchPage(echoPage);
  const Text frame = TextBetween(page, "<iframe src=#引号", "#引号 rel=#引号nofollow");
  const Text framePage = FetchPage(frame);
  location = TextBetween(framePage, "来自：", "</center>");
  return TextBetween(framePage, "您的IP是：[", "]");
}

}  // namespace corvala
