#pragma once
// Writing a screenshot to the file the user chose: a PNG when the name ends
// in ".png" (any case), the BMP bytes as they are otherwise.
#include "framework/codepage.h"

namespace corvala {

enum class ScreenshotSave {
  kWrittenBmp,
  kWrittenPng,
  kEmptyCapture,   // nothing to write: no file was touched
  kWriteFailed,    // the file could not be written (or the PNG not made)
};

// True for a name ending in ".png", compared without case.
bool NameWantsPng(const Text& path);
// True when a file (or folder) of that GBK path exists, so the caller can
// ask before replacing it.
bool PathExists(const Text& path);
// Writes `bmp` (BMP file bytes of a capture) to `path`, replacing any file of
// that name; adds no extension of its own.
ScreenshotSave SaveScreenshot(const Text& path, const Bytes& bmp);

}  // namespace corvala
