#include "window_inspector/capture/screenshot_file.h"

#include <io.h>

#include <cstdio>

#include "framework/disk_files.h"
#include "window_inspector/capture/png_encode.h"

namespace corvala {
namespace {

// No half picture is left under the chosen name: a failed write removes it.
bool WriteWholeFile(const Text& path, const Bytes& bytes) {
  return corvala::WriteWholeFile(ToWide(path), bytes.data(), bytes.size());
}

}  // namespace

bool NameWantsPng(const Text& path) {
  // ".png" is ASCII; in GBK none of its bytes can be the second byte of a
  // double-byte character after an ASCII dot, so a byte compare is exact.
  if (path.size() < 4) return false;
  static constexpr char kSuffix[] = ".png";
  for (size_t i = 0; i < 4; ++i) {
    char c = path[path.size() - 4 + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kSuffix[i]) return false;
  }
  return true;
}

bool PathExists(const Text& path) {
  return !path.empty() && _waccess(ToWide(path).c_str(), 0) == 0;
}

ScreenshotSave SaveScreenshot(const Text& path, const Bytes& bmp) {
  if (bmp.empty()) return ScreenshotSave::kEmptyCapture;
  if (path.empty()) return ScreenshotSave::kWriteFailed;
  if (NameWantsPng(path)) {
    Bytes png = BmpBytesToPng(bmp);
    if (png.empty()) return ScreenshotSave::kWriteFailed;
    return WriteWholeFile(path, png) ? ScreenshotSave::kWrittenPng : ScreenshotSave::kWriteFailed;
  }
  return WriteWholeFile(path, bmp) ? ScreenshotSave::kWrittenBmp : ScreenshotSave::kWriteFailed;
}

}  // namespace corvala
