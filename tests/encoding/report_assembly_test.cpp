/*
 * Checks how AssembleReport joins ten conversion results, a separator and five digest lines into
 * one report with a CR LF after each line. StandIns replaces every routine with a lambda that logs
 * its name in one shared list and returns a marker naming the routine and its input. That list
 * shows which routine ran, on what and in which order. One test instead uses empty conversions
 * with the system digests to check the real digest lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding_tool/report_assembly.h"

namespace corvala {
namespace {

// Stand-ins that show which routine ran and on what, and record the order.
struct StandIns {
  std::vector<std::string> calls;

  ReportConversions Conversions() {
    ReportConversions conversions;
    for (int k = 0; k < 10; ++k) {
      // Slot k logs "ck" and returns "rk(input)", so the report shows which slot produced each
      // line.
      conversions[k] = [this, k](const Text& t) {
        const char digit = static_cast<char>('0' + k);
        calls.push_back(std::string{'c', digit});
        return std::string{'r', digit, '('} + t + ")";
      };
    }
    return conversions;
  }

  DigestRoutines Digests() {
    auto named = [this](const char* name) {
      return [this, name](const Bytes& d) {
        calls.push_back(name);
        return std::string(name) + ":" + std::to_string(d.size());
      };
    };
    // The order md5, md4, md2, sha1, crc matches the order of the digest lines in the report.
    return {named("md5"), named("md4"), named("md2"), named("sha1"), named("crc")};
  }
};

const Text kSeparator = Text(50, '-') + "\r\n";

TEST(Report, SlotsJoinInTheOrderZeroToNineSeparatorThenDigests) {
  StandIns s;
  const Text report = AssembleReport("中a", s.Conversions(), s.Digests());
  const Text expected =
      "URL解码(GBK)： r0(中a)\r\n"
      "URL解码(UTF8)： r1(中a)\r\n"
      "RC4解密： r2(中a)\r\n"
      "BASE64解码： r3(中a)\r\n"
      "usc2转ansi： r4(中a)\r\n"
      "Unicode转Ansi： r5(中a)\r\n"
      "Unicode转Ansi1： r6(中a)\r\n"
      "utf8转gb2312： r7(中a)\r\n"
      "BIG5转简体： r8(中a)\r\n"
      "BIG5转繁体： r9(中a)\r\n" +
      kSeparator +
      "取MD5值： md5:3\r\n"
      "取MD4值： md4:3\r\n"
      "取MD2值： md2:3\r\n"
      "取SHA1值： sha1:3\r\n"
      "取CRC32值： crc:3\r\n";
  EXPECT_EQ(report, expected);
  // Digests first, then the conversions in slot order.
  const std::vector<std::string> order = {"md5", "md4", "md2", "sha1", "crc", "c0", "c1", "c2",
                                          "c3",  "c4",  "c5",  "c6",   "c7",  "c8", "c9"};
  // The digests all run before any conversion.
  EXPECT_EQ(s.calls, order);
}

TEST(Report, DigestLinesFillOnlySlotsTenToFifteen) {
  StandIns s;
  // DigestLines holds the separator in slot 15, yet the joined report prints it before the digest
  // lines.
  const ReportSlots slots = DigestLines("abc", s.Digests());
  for (int k = 0; k < 10; ++k) EXPECT_EQ(slots[k], "") << k;
  EXPECT_EQ(slots[10], "取MD5值： md5:3\r\n");
  EXPECT_EQ(slots[14], "取CRC32值： crc:3\r\n");
  EXPECT_EQ(slots[15], kSeparator);
}

TEST(Report, EmptyInputGivesSixteenLinesWithTheSystemDigests) {
  ReportConversions empty;
  // Every conversion returns empty text, so each of the first ten lines is only its label.
  empty.fill([](const Text&) { return Text(); });
  const Text report = AssembleReport("", empty, SystemDigestRoutines());
  std::vector<Text> lines;
  for (size_t at = 0; at < report.size();) {
    const size_t end = report.find("\r\n", at);
    ASSERT_NE(end, Text::npos) << "every line ends in CR LF";
    lines.push_back(report.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 16u);
  // A label carries its full-width colon and a blank, so an empty result leaves the label alone on
  // its line.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(lines[k], ReportLabels()[k]);
  EXPECT_EQ(lines[10], Text(50, '-'));
  EXPECT_EQ(lines[11], "取MD5值： d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(lines[12], "取MD4值： 31d6cfe0d16ae931b73c59d7e0c089c0");
  EXPECT_EQ(lines[13], "取MD2值： 8350e5a3e24c153df2275c9f80692773");
  EXPECT_EQ(lines[14], "取SHA1值： da39a3ee5e6b4b0d3255bfef95601890afd80709");
  // Crc32Hex of empty input is empty, so this line is only its label.
  EXPECT_EQ(lines[15], "取CRC32值： ");
}

TEST(Report, ResultWithLineBreaksStillLeavesTheNextLabelOnItsOwnLine) {
  StandIns s;
  ReportConversions conversions = s.Conversions();
  // Slot 3 returns text that holds a CR LF of its own.
  conversions[3] = [](const Text&) { return Text("one\r\ntwo"); };
  const Text report = AssembleReport("x", conversions, s.Digests());
  EXPECT_NE(report.find("BASE64解码： one\r\ntwo\r\nusc2转ansi： r4(x)\r\n"), Text::npos);
  // The report always ends with CR LF, even after a result with a line break inside.
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
}

}  // namespace
}  // namespace corvala
