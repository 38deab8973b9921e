#include "framework/run_directory.h"

#include <windows.h>

#include <string>

namespace corvala {

Text RunDirectory() {
  // Long paths are real on Windows: grow until the whole path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return Text();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return Text();
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return Text();
  path.resize(slash);
  return FromWide(path);
}

}  // namespace corvala
