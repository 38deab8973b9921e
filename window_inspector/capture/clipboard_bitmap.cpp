/*
 * Puts a bitmap on the emptied clipboard as CF_BITMAP; the clipboard owns it once taken, and
 * otherwise it is deleted here.
 */
#include "window_inspector/capture/clipboard_bitmap.h"

#include "framework/clipboard_text.h"

namespace corvala {

bool ReplaceClipboardBitmap(HWND owner, HBITMAP bitmap) {
  if (!OpenClipboardSoon(owner)) {
    if (bitmap) DeleteObject(bitmap);
    return false;
  }
  EmptyClipboard();
  bool taken = bitmap && SetClipboardData(CF_BITMAP, bitmap) != nullptr;
  CloseClipboard();
  if (bitmap && !taken) DeleteObject(bitmap);
  return taken;
}

}  // namespace corvala
