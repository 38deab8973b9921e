#pragma once
// The one-key reports: ten labelled conversion lines, a separator and five
// digest lines, assembled from routines handed in so that the layout does
// not depend on the system routines behind it.
#include <array>
#include <functional>

#include "framework/codepage.h"

namespace corvala {

// Slots 0 to 9 conversion lines, 10 to 14 digest lines, 15 the separator;
// every slot that holds a line ends in CR LF.
using ReportSlots = std::array<Text, 16>;

using ReportConversion = std::function<Text(const Text& text)>;
using ReportConversions = std::array<ReportConversion, 10>;

struct DigestRoutines {
  std::function<Text(const Bytes&)> md5, md4, md2, sha1, crc32;
};

// The labels of slots 0 to 9, the same in both reports.
const std::array<Text, 10>& ReportLabels();
// The digests of encoding_tool/digests.h.
DigestRoutines SystemDigestRoutines();

// Slots 10 to 15 for the GBK bytes of `input`, digests taken in the order
// MD5, MD4, MD2, SHA1, CRC-32; slots 0 to 9 empty.
ReportSlots DigestLines(const Text& input, const DigestRoutines& digests);

// The whole report: digests first, then conversions 0 to 9 in order, joined
// as slots 0 to 9, 15, 10 to 14.
Text AssembleReport(const Text& input, const ReportConversions& conversions, const DigestRoutines& digests);

}  // namespace corvala
