#include "window_inspector/screenshot_commands.h"

#include <memory>
#include <string>
#include <utility>

#include "framework/forms/file_dialog.h"
#include "window_inspector/capture/screenshot_file.h"
#include "window_inspector/capture/special_folder.h"
#include "window_inspector/capture/window_capture.h"

namespace corvala {
namespace {

// The desktop folder, where the save dialog starts.
constexpr int kDesktopFolder = 3;

// A capture on its way from the worker to the inspector's window.
struct FinishedCapture {
  Text path;  // the file to write; empty: the picture goes to the clipboard
  Bytes bmp;
};

void Tell(HWND owner, const char* text) {
  MessageBoxW(owner, ToWide(text).c_str(), L"Quenmoor", MB_OK | MB_ICONINFORMATION);
}

void RestoreIfMinimised(HWND window, TargetCalls& calls) {
  // A minimised window is restored first, so there is something to capture;
  // the capture asked next waits behind the restore on the same worker.
  if (IsIconic(window)) calls.Run(window, [window] { ActivateWindow(window); });
}

void CaptureForInspector(HWND inspector, HWND window, Text path, TargetCalls& calls) {
  calls.Run(window, [inspector, window, path = std::move(path)] {
    auto done = std::make_unique<FinishedCapture>(FinishedCapture{path, CaptureWindowBmp(window)});
    // A closed inspector takes no picture: the worker drops it, and never
    // posts its address to a window of another program that got the handle.
    DWORD owner = 0;
    GetWindowThreadProcessId(inspector, &owner);
    if (owner == GetCurrentProcessId() &&
        PostMessageW(inspector, kCaptureReadyMessage, 0, reinterpret_cast<LPARAM>(done.get()))) {
      done.release();
    }
  });
}

void WriteCaptureFile(HWND inspector, const FinishedCapture& capture) {
  switch (SaveScreenshot(capture.path, capture.bmp)) {
    case ScreenshotSave::kWrittenBmp:
    case ScreenshotSave::kWrittenPng: break;
    case ScreenshotSave::kEmptyCapture: Tell(inspector, "截图失败：这个窗口没有画面可保存，未写入文件。"); break;
    case ScreenshotSave::kWriteFailed: Tell(inspector, "截图未能写入所选的文件。"); break;
  }
}

}  // namespace

void SaveWindowCapture(HWND inspector, HWND window, TargetCalls& calls) {
  RestoreIfMinimised(window, calls);
  forms::FileDialogOptions options;
  options.owner = inspector;
  options.title = "请选择保存的位置";
  options.filter = "png图片格式|*.png";
  options.initialFolder = SpecialFolderPath(kDesktopFolder);
  // The dialog asks before an existing file is replaced.
  options.askBeforeReplacing = true;
  Text name = forms::AskSaveFileName(options);
  if (name.empty()) return;
  CaptureForInspector(inspector, window, std::move(name), calls);
}

void CopyWindowCapture(HWND inspector, HWND window, TargetCalls& calls) {
  RestoreIfMinimised(window, calls);
  CaptureForInspector(inspector, window, Text(), calls);
}

LRESULT DeliverWindowCapture(HWND inspector, LPARAM capture) {
  std::unique_ptr<FinishedCapture> done(reinterpret_cast<FinishedCapture*>(capture));
  if (!done) return 0;
  if (!done->path.empty()) {
    WriteCaptureFile(inspector, *done);
  } else {
    // The clipboard is opened in the inspector's own name, not through the
    // focus window of another program's thread.
    PutBitmapOnClipboard(inspector, done->bmp);
  }
  return 0;
}

}  // namespace corvala
