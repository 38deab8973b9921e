/*
 * Checks the one-key reports built from a single input and the fixed report key. The encode report
 * shows what each conversion makes of the text. The decode report shows what each one reads back
 * from encoded forms. Line picks one report line by index so each conversion can be checked on its
 * own.
 */
#include <gtest/gtest.h>

#include "encoding_tool/code_page_text.h"
#include "encoding_tool/digests.h"
#include "encoding_tool/one_key_reports.h"
#include "encoding_tool/rc4.h"

namespace corvala {
namespace {

// The report key the encode and decode reports use for their RC4 line.
const Text kReportKey = "583946270";

// Skips index CR LF pairs from the start and returns the line that follows, without its
// terminator; index 0 is the first line.
Text Line(const Text& report, int index) {
  size_t at = 0;
  for (int k = 0; k < index; ++k) at = report.find("\r\n", at) + 2;
  return report.substr(at, report.find("\r\n", at) - at);
}

TEST(OneKeyReports, EncodeReportOfAChineseCharacter) {
  const Text report = OneKeyEncodeReportText("中", kReportKey);
  const Text expected[] = {
      "URL解码(GBK)： %D6%D0",
      "URL解码(UTF8)： %E4%B8%AD",
      "RC4解密： " + Rc4EncipherText("中", kReportKey),
      "BASE64解码： 1tA=",
      "usc2转ansi： %u4E2D",
      "Unicode转Ansi： -N",  // 2D 4E, cut at the terminator
      "Unicode转Ansi1： &#20013",
      "utf8转gb2312： \xE4\xB8\xAD",
      "BIG5转简体： \xA4\xA4",
      "BIG5转繁体： \xA4\xA4",
      Text(50, '-'),
      "取MD5值： " + Md5Hex(TextToBytes("中")),
  };
  for (int k = 0; k < 12; ++k) EXPECT_EQ(Line(report, k), expected[k]) << k;
  EXPECT_EQ(Line(report, 15), "取CRC32值： " + Crc32Hex(TextToBytes("中")));
}

TEST(OneKeyReports, DecodeReportReadsWhatTheEncodeReportWrote) {
  EXPECT_EQ(Line(OneKeyDecodeReportText("%D6%D0", kReportKey), 0), "URL解码(GBK)： 中");
  EXPECT_EQ(Line(OneKeyDecodeReportText("%E4%B8%AD", kReportKey), 1), "URL解码(UTF8)： 中");
  // The RC4 line of the decode report reads the hex that Rc4EncipherText wrote, with the same key.
  EXPECT_EQ(Line(OneKeyDecodeReportText(Rc4EncipherText("中文", kReportKey), kReportKey), 2), "RC4解密： 中文");
  EXPECT_EQ(Line(OneKeyDecodeReportText("1tA=", kReportKey), 3), "BASE64解码： 中");
  EXPECT_EQ(Line(OneKeyDecodeReportText("%u4E2D", kReportKey), 4), "usc2转ansi： 中");
  EXPECT_EQ(Line(OneKeyDecodeReportText(GbkToBig5("中國"), kReportKey), 8), "BIG5转简体： 中国");
  EXPECT_EQ(Line(OneKeyDecodeReportText(GbkToBig5("中國"), kReportKey), 9), "BIG5转繁体： 中國");
}

}  // namespace
}  // namespace corvala
