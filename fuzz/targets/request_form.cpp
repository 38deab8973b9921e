// The request form's logic on what the user types: time and file markers,
// the submit checks, GBK character counts and offsets, find up and down.
#include <fuzzer/FuzzedDataProvider.h>

#include "http_tool/request_form_logic.h"

using namespace corvala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const int method = input.ConsumeIntegralInRange<int>(-1, 3);
  const int chars = input.ConsumeIntegralInRange<int>(-8, 400);
  CharRange selection{input.ConsumeIntegralInRange<int>(-8, 400), input.ConsumeIntegralInRange<int>(-8, 400)};
  // The scroll bar gives positions within its range only.
  const int position = input.ConsumeIntegralInRange<int>(-1000, 1000);
  const int distance = input.ConsumeIntegral<int>();
  const int64_t stamp = input.ConsumeIntegral<int64_t>();
  Text find = input.ConsumeRandomLengthString(16);
  Bytes file = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 64));
  Text text = input.ConsumeRemainingBytesAsString();

  MillisecondStampText(stamp, method == 1);
  ReplaceTimeMarker(text, find);
  SubstituteFileBytes(text, file);
  SubmitRefusal(text, method, find);
  GbkCharCount(text);
  GbkByteOffset(text, chars);
  FindDownRange(text, find, selection);
  FindUpRange(text, find, selection);
  PanelWheelStep(position, distance);
  return 0;
}
