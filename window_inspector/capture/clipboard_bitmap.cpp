#include "window_inspector/capture/clipboard_bitmap.h"

namespace corvala {
namespace {

// Another program may hold the clipboard for a moment (a clipboard viewer
// reading what was just put there); a few short retries ride that out.
bool OpenClipboardSoon(HWND owner) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(20);
  }
  return false;
}

}  // namespace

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
