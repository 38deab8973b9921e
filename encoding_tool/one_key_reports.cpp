#include "encoding_tool/one_key_reports.h"

#include "encoding_tool/chinese_script.h"
#include "encoding_tool/code_page_text.h"
#include "encoding_tool/rc4.h"
#include "encoding_tool/unicode_text_forms.h"
#include "encoding_tool/url_coding.h"
#include "http_tool/reply_decoders.h"
#include "http_tool/script_decoders.h"
#include "regex_tool/byte_conversions.h"

namespace corvala {

ReportConversions DecodeReportConversions(const Text& rc4Key) {
  return {
      [](const Text& t) { return UrlDecode(t, false); },
      [](const Text& t) { return UrlDecode(t, true); },
      [rc4Key](const Text& t) { return Rc4DecipherText(t, rc4Key); },
      [](const Text& t) { return BytesToText(Base64Decode(t, false)); },
      [](const Text& t) { return UnescapeUnicode(t); },
      [](const Text& t) { return Utf16BytesToGbk(TextToBytes(t)); },
      [](const Text& t) { return UnicodeBytesToText(TextToBytes(t)); },
      [](const Text& t) { return Utf8TextToGbk(t); },
      [](const Text& t) { return Big5ToSimplified(t); },
      [](const Text& t) { return Big5ToGbk(t); },
  };
}

ReportConversions EncodeReportConversions(const Text& rc4Key) {
  return {
      [](const Text& t) { return UrlEncode(t, true, false); },
      [](const Text& t) { return UrlEncode(t, true, true); },
      [rc4Key](const Text& t) { return Rc4EncipherText(t, rc4Key); },
      [](const Text& t) { return Base64Encode(TextToBytes(t)); },
      [](const Text& t) { return EscapeUnicode(t); },
      [](const Text& t) { return BytesToText(GbkToUtf16Bytes(t)); },
      [](const Text& t) { return TextToCharRefs(t); },
      [](const Text& t) { return GbkToUtf8Text(t); },
      [](const Text& t) { return SimplifiedToBig5(t); },
      [](const Text& t) { return GbkToBig5(t); },
  };
}

Text OneKeyDecodeReportText(const Text& input, const Text& rc4Key) {
  return AssembleReport(input, DecodeReportConversions(rc4Key), SystemDigestRoutines());
}

Text OneKeyEncodeReportText(const Text& input, const Text& rc4Key) {
  return AssembleReport(input, EncodeReportConversions(rc4Key), SystemDigestRoutines());
}

}  // namespace corvala
