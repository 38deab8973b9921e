// The text split helpers on GBK text: markers, between, before, after,
// with and without case folding, from any start.
#include <fuzzer/FuzzedDataProvider.h>

#include "framework/gbk_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool ignoreCase = input.ConsumeBool();
  // Starts run from -4 to 300, so negative offsets and offsets past the end reach the helpers;
  // FindMarker gets a negative one as 0.
  const int from = input.ConsumeIntegralInRange<int>(-4, 300);
  corvala::Text start = input.ConsumeRandomLengthString(8);
  corvala::Text end = input.ConsumeRandomLengthString(8);
  corvala::Text text = input.ConsumeRemainingBytesAsString();
  corvala::TextBetween(text, start, end, from, ignoreCase);
  corvala::TextBefore(text, start, from, ignoreCase);
  corvala::TextAfter(text, end, from, ignoreCase);
  corvala::TextBetween(text, start, end);
  corvala::FindMarker(text, start, static_cast<size_t>(from < 0 ? 0 : from), ignoreCase);
  // The walk covers at most 64 bytes and moves by the character length at each step, so MarkerAt
  // is tried at each character start that CharacterLength reports.
  for (size_t at = 0; at < text.size() && at < 64;) {
    corvala::MarkerAt(text, at, end, ignoreCase);
    at += corvala::CharacterLength(text, at);
  }
  // CharacterLength is also asked at the text's end, one past its last byte.
  corvala::CharacterLength(text, text.size());
  return 0;
}
