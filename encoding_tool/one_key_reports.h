#pragma once
// The routines behind the ten conversion lines of the two one-key reports.
#include "encoding_tool/report_assembly.h"

namespace corvala {

// "一键解码": the decoding direction of each conversion.
ReportConversions DecodeReportConversions(const Text& rc4Key);
// "一键编码": the encoding direction; the RC4 line shows the cipher as
// hexadecimal, which the decoding report reads back.
ReportConversions EncodeReportConversions(const Text& rc4Key);

// The reports as shown in the output box.
Text OneKeyDecodeReportText(const Text& input, const Text& rc4Key);
Text OneKeyEncodeReportText(const Text& input, const Text& rc4Key);

}  // namespace corvala
