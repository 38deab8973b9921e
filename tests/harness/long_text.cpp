/*
 * Reads a window's full text with two sent messages, each with a time limit: first its length,
 * then the text into a buffer of that length plus a terminator. The result is converted with
 * FromWide.
 */
#include "tests/harness/long_text.h"

#include <algorithm>
#include <string>

#include "tests/harness/window_find.h"

namespace corvala::harness {

Text ReadLongText(HWND window, unsigned timeoutMs) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &length)) return {};
  // The system carries WM_GETTEXT's buffer across processes.
  std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                           SMTO_ABORTIFHUNG, timeoutMs, &copied)) {
    return {};
  }
  // The text can shrink between the two messages; the count is also capped at the buffer minus its
  // terminator.
  buffer.resize(std::min<size_t>(copied, buffer.size() - 1));
  return FromWide(buffer);
}

Text GetLongControlText(HWND parent, int id) {
  HWND control = FindControl(parent, id);
  return control ? ReadLongText(control, 5000) : Text();
}

}  // namespace corvala::harness
