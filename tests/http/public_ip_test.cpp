/*
 * Tests LookupPublicIp against a local HttpTestServer. The echo page carries an iframe that points
 * at /frame, and the frame's text holds the address in brackets with a location after it. The
 * recorded requests show the two fetches in order.
 */
#include "http_tool/public_ip.h"

#include <gtest/gtest.h>

#include "tests/harness/http_test_server.h"

namespace corvala {
namespace {

using harness::CannedReply;
using harness::HttpTestServer;

TEST(PublicIp, ReadsTheAddressAndLocationFromTheEchoPagesFrame) {
  HttpTestServer server;
  ASSERT_TRUE(server.Start());
  CannedReply echo;
  echo.body = "<html><body><iframe src=\"" + server.Url("/frame") +
              "\" rel=\"nofollow\" width=\"1\"></iframe></body></html>";
  server.SetReply("/echo", echo);
  CannedReply frame;
  frame.body = "<center>您的IP是：[203.0.113.7] 来自：本机测试网</center>";
  server.SetReply("/frame", frame);

  // location starts non-empty, so the test can see LookupPublicIp overwrite it, including with an
  // empty text when nothing is found.
  Text location = "before";
  EXPECT_EQ(LookupPublicIp(server.Url("/echo"), location), "203.0.113.7");
  EXPECT_EQ(location, "本机测试网");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].requestLine, "GET /echo HTTP/1.1");
  EXPECT_EQ(requests[1].requestLine, "GET /frame HTTP/1.1");

  // A page without the frame gives empty texts and fetches nothing more.
  server.ClearRequests();
  echo.body = "<html>no frame</html>";
  server.SetReply("/echo", echo);
  EXPECT_EQ(LookupPublicIp(server.Url("/echo"), location), "");
  EXPECT_EQ(location, "");
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(PublicIp, WithoutAnEchoPageNothingIsFetched) {
  Text location = "before";
  EXPECT_EQ(LookupPublicIp("", location), "");
  EXPECT_EQ(location, "");
}

}  // namespace
}  // namespace corvala
