// The web engine's address helpers on addresses a page holds: schemes,
// relative addresses against a base, fragments, percent decoding and file
// addresses to paths.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "platform/web_engine/url.h"

using namespace wke;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::string base = input.ConsumeRandomLengthString(128);
  std::string relative = input.ConsumeRemainingBytesAsString();
  SchemeOf(relative);
  IsWindowsAbsolutePath(relative);
  std::string resolved = ResolveRelativeUrl(base, relative);
  WithoutFragment(resolved);
  FragmentOf(resolved);
  PercentDecode(relative);
  std::wstring path = FileUrlToPath(resolved);
  PathToFileUrl(path);
  return 0;
}
