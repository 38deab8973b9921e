// Pallomir's judgement of whether a pattern may match empty text: any text
// read as a pattern is judged without a fault, and a pattern made of the
// pieces of the object's syntax that the standard library's ECMAScript
// regular expressions match empty somewhere is never judged "never empty"
// (the object's global run under Wine would not end on it).
#include <cstdlib>
#include <string>

#include "regex_tool/empty_match.h"
#include "tests/regex/native/empty_match_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring raw(data, data + size);
  (void)corvala::CanMatchEmpty(raw);
  const std::wstring pattern = corvala::reference::PatternFromBytes(data, size);
  if (!corvala::CanMatchEmpty(pattern) && corvala::reference::FindsEmptyMatch(pattern).value_or(false)) abort();
  return 0;
}
