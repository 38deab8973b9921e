// Pallomir's code generator on any pattern and any pair of choices: the
// pattern lands in the template, whatever quotes it holds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "regex_tool/code_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int type = in.ConsumeIntegralInRange<int>(-1, 2);
  const int mode = in.ConsumeIntegralInRange<int>(-1, 2);
  const corvala::Text pattern = in.ConsumeRemainingBytesAsString();
  const corvala::Text code = corvala::GeneratedMatchCode(type, mode, pattern);
  if (corvala::CodeTemplate(type, mode).empty() != code.empty()) abort();
  return 0;
}
