// The HTTP tool's header, cookie and URL helpers and the GBK search and
// split helpers under them, on text a server or a user supplies.
#include <fuzzer/FuzzedDataProvider.h>

#include "framework/gbk_text.h"
#include "framework/web/http_helpers.h"

using namespace corvala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // mainDomain also serves as FindMarker's ignore-case flag.
  const bool mainDomain = input.ConsumeBool();
  const bool keepPort = input.ConsumeBool();
  // Labels run from -2 to 8, so UrlHost also gets zero and negative counts.
  const int labels = input.ConsumeIntegralInRange<int>(-2, 8);
  const size_t from = input.ConsumeIntegralInRange<size_t>(0, 300);
  Text marker = input.ConsumeRandomLengthString(8);
  Text sent = input.ConsumeRandomLengthString(512);
  Text text = input.ConsumeRemainingBytesAsString();

  HeaderName(text);
  HeaderValue(text);
  UrlHost(text, mainDomain, keepPort);
  UrlHost(text, mainDomain, keepPort, labels);
  UrlPort(text);
  UrlPath(text);
  // The merged cookies are split on ";", so HasCookieName and IndexOfText search the list that
  // MergeCookies builds.
  Text merged = MergeCookies(sent, text);
  CookieName(text);
  TextList list = SplitText(merged, ";");
  HasCookieName(list, marker);
  IndexOfText(list, marker);
  DedupeJoined(text, marker);
  FindMarker(text, marker, from, mainDomain);
  FindLastTextBefore(text, marker, from);
  SplitText(text, marker);
  TrimSpaces(text);
  RemoveSpaces(text);
  LowerAscii(text);
  StartsWithText(text, marker);
  EndsWithText(text, marker);
  // The loop body is empty because the stepping itself is the test: CharacterLength must move
  // forward at every byte it is asked about, or the walk never reaches 64 bytes or the end.
  for (size_t at = 0; at < text.size() && at < 64; at += CharacterLength(text, at)) {
  }
  return 0;
}
