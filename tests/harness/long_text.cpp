#include "tests/harness/long_text.h"

#include <string>

#include "tests/harness/window_find.h"

namespace corvala::harness {

Text GetLongControlText(HWND parent, int id) {
  HWND control = FindControl(parent, id);
  if (!control) return {};
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
  std::wstring buffer(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                           SMTO_ABORTIFHUNG, 5000, &copied)) {
    return {};
  }
  buffer.resize(copied);
  return FromWide(buffer);
}

}  // namespace corvala::harness
