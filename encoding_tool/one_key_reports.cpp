/*
 * Builds the ten conversions of the one-key decode and encode reports and hands them, with the
 * system digests, to AssembleReport. Entry k of each array fills report slot k beside label k of
 * ReportLabels, so the order here must follow the labels. The RC4 entries capture the report key
 * by value.
 */
#include "encoding_tool/one_key_reports.h"

#include "encoding_tool/chinese_script.h"
#include "encoding_tool/code_page_text.h"
#include "encoding_tool/rc4.h"
#include "encoding_tool/text_operations.h"
#include "encoding_tool/unicode_text_forms.h"
#include "encoding_tool/url_coding.h"
#include "framework/web/script_decoders.h"

namespace corvala {

ReportConversions DecodeReportConversions(const Text& rc4Key) {
  return {
      [](const Text& t) { return UrlDecode(t, false); },
      [](const Text& t) { return UrlDecode(t, true); },
      [rc4Key](const Text& t) { return Rc4DecipherText(t, rc4Key); },
      Base64DecodeToText,
      UnescapeUnicode,
      Utf16TextToGbk,
      UnicodeTextToGbk,
      Utf8TextToGbk,
      Big5ToSimplified,
      Big5ToGbk,
  };
}

// The encode entries keep the positions of the decode entries because both reports share one label
// list; entry 2 enciphers to hexadecimal, which entry 2 of the decode report reads back.
ReportConversions EncodeReportConversions(const Text& rc4Key) {
  return {
      [](const Text& t) { return UrlEncode(t, true, false); },
      [](const Text& t) { return UrlEncode(t, true, true); },
      [rc4Key](const Text& t) { return Rc4EncipherText(t, rc4Key); },
      Base64EncodeOfText,
      [](const Text& t) { return EscapeUnicode(t); },
      GbkToUtf16Text,
      TextToCharRefs,
      GbkToUtf8Text,
      SimplifiedToBig5,
      GbkToBig5,
  };
}

Text OneKeyDecodeReportText(const Text& input, const Text& rc4Key) {
  return AssembleReport(input, DecodeReportConversions(rc4Key), SystemDigestRoutines());
}

Text OneKeyEncodeReportText(const Text& input, const Text& rc4Key) {
  return AssembleReport(input, EncodeReportConversions(rc4Key), SystemDigestRoutines());
}

}  // namespace corvala
