#include "window_inspector/screenshot_commands.h"

#include <string>

#include "framework/forms/file_dialog.h"
#include "window_inspector/capture/screenshot_file.h"
#include "window_inspector/capture/special_folder.h"
#include "window_inspector/capture/window_capture.h"

namespace corvala {
namespace {

// The desktop folder, where the save dialog starts.
constexpr int kDesktopFolder = 3;

void Tell(HWND owner, const char* text) {
  MessageBoxW(owner, ToWide(text).c_str(), L"Quenmoor", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void SaveWindowCapture(HWND inspector, HWND window) {
  // A minimised window is restored first, so there is something to capture.
  if (IsIconic(window)) ActivateWindow(window);
  forms::FileDialogOptions options;
  options.owner = inspector;
  options.title = "请选择保存的位置";
  options.filter = "png图片格式|*.png";
  options.initialFolder = SpecialFolderPath(kDesktopFolder);
  // The dialog asks before an existing file is replaced.
  options.askBeforeReplacing = true;
  const Text name = forms::AskSaveFileName(options);
  if (name.empty()) return;
  switch (SaveScreenshot(name, CaptureWindowBmp(window))) {
    case ScreenshotSave::kWrittenBmp:
    case ScreenshotSave::kWrittenPng: break;
    case ScreenshotSave::kEmptyCapture: Tell(inspector, "截图失败：这个窗口没有画面可保存，未写入文件。"); break;
    case ScreenshotSave::kWriteFailed: Tell(inspector, "截图未能写入所选的文件。"); break;
  }
}

void CopyWindowCapture(HWND inspector, HWND window) {
  if (IsIconic(window)) ActivateWindow(window);
  // The clipboard is opened in the inspector's own name, not through the
  // focus window of another program's thread.
  PutBitmapOnClipboard(inspector, CaptureWindowBmp(window));
}

}  // namespace corvala
