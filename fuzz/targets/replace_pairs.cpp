// The script tool's search-and-replace pairs on any text, with any count
// and start.
#include <fuzzer/FuzzedDataProvider.h>

#include "script_tool/replace_pairs.h"

using namespace corvala;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool caseSensitive = input.ConsumeBool();
  std::optional<int> count, start;
  // The range reaches below zero, so negative and zero counts reach ReplacePairs; when the flag is
  // false the count stays empty.
  if (input.ConsumeBool()) count = input.ConsumeIntegralInRange<int>(-3, 50);
  if (input.ConsumeBool()) start = input.ConsumeIntegralInRange<int>(-3, 300);
  std::vector<ReplacePair> pairs;
  // Zero pairs is allowed, and each from or to text may be empty.
  const int pairCount = input.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < pairCount; ++i) {
    Text from = input.ConsumeRandomLengthString(6);
    Text to = input.ConsumeRandomLengthString(6);
    pairs.emplace_back(from, to);
  }
  Text text = input.ConsumeRemainingBytesAsString();
  // Both overloads are called and their results dropped, so only a crash or sanitizer report fails
  // the run.
  ReplacePairs(text, count, start, caseSensitive, pairs);
  ReplacePairs(text, pairs);
  return 0;
}
