/*
 * Lays out a one-key report. DigestLines fills slots 10 to 15 from the input's GBK bytes, and
 * AssembleReport fills slots 0 to 9 with a label plus each conversion's result, then joins all
 * sixteen slots in display order, each line ending in CR LF.
 */
#include "encoding_tool/report_assembly.h"

#include "encoding_tool/digests.h"

namespace corvala {

namespace {

const char kLineEnd[] = "\r\n";

}  // namespace

const std::array<Text, 10>& ReportLabels() {
  static const std::array<Text, 10> labels = {
      "URL解码(GBK)： ", "URL解码(UTF8)： ", "RC4解密： ",      "BASE64解码： ",   "usc2转ansi： ",
      "Unicode转Ansi： ", "Unicode转Ansi1： ", "utf8转gb2312： ", "BIG5转简体： ", "BIG5转繁体： ",
  };
  return labels;
}

DigestRoutines SystemDigestRoutines() {
  return {[](const Bytes& d) { return Md5Hex(d); }, Md4Hex, Md2Hex, Sha1Hex, Crc32Hex};
}

ReportSlots DigestLines(const Text& input, const DigestRoutines& digests) {
  // Every digest routine receives this same byte vector, so all five lines describe identical
  // bytes.
  const Bytes data = TextToBytes(input);
  ReportSlots slots;
  slots[15] = Text(50, '-') + kLineEnd;
  slots[10] = "取MD5值： " + digests.md5(data) + kLineEnd;
  slots[11] = "取MD4值： " + digests.md4(data) + kLineEnd;
  slots[12] = "取MD2值： " + digests.md2(data) + kLineEnd;
  slots[13] = "取SHA1值： " + digests.sha1(data) + kLineEnd;
  slots[14] = "取CRC32值： " + digests.crc32(data) + kLineEnd;
  return slots;
}

Text AssembleReport(const Text& input, const ReportConversions& conversions, const DigestRoutines& digests) {
  ReportSlots slots = DigestLines(input, digests);
  for (size_t k = 0; k < conversions.size(); ++k) slots[k] = ReportLabels()[k] + conversions[k](input) + kLineEnd;
  Text report;
  // Slot 15 is joined right after slot 9, so the 50-hyphen separator sits between the tenth
  // conversion and the MD5 line.
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10, 11, 12, 13, 14}) report += slots[k];
  return report;
}

}  // namespace corvala
