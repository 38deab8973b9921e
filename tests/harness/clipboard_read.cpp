#include "tests/harness/clipboard_read.h"

#include <windows.h>

namespace corvala::harness {

Text ClipboardText() {
  Text text = "<no clipboard>";
  if (!OpenClipboard(nullptr)) return text;
  text = "<no text>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = FromWide(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace corvala::harness
