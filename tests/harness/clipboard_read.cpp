/*
 * Reads the clipboard's UTF-16 text as a Text, and empties the clipboard. Each function opens the
 * clipboard, acts on it and closes it again before returning.
 */
#include "tests/harness/clipboard_read.h"

#include <windows.h>

#include "framework/clipboard_text.h"

namespace corvala::harness {

Text ClipboardText() {
  Text text = "<no clipboard>";
  if (!OpenClipboardSoon(nullptr)) return text;
  // Past this point the clipboard is open, so every path below reaches CloseClipboard.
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
  if (!OpenClipboardSoon(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace corvala::harness
