#pragma once
// The system's open and save dialogs with GBK texts in and out (through the
// W functions, so Chinese names work whatever the ANSI code page is).
// The filter is "description|pattern|description|pattern...". The process's
// current directory is restored whatever the dialog did.
#include <windows.h>

#include "framework/codepage.h"

namespace corvala::forms {

struct FileDialogOptions {
  HWND owner = nullptr;
  Text title{};
  Text filter{};          // "png图片格式|*.png"
  Text initialFolder{};
  Text defaultExtension{};  // without the dot; empty: none added
  bool askBeforeReplacing = true;  // save: an existing file is confirmed first
};

// The chosen path, or the empty text when the dialog was cancelled.
Text AskOpenFileName(const FileDialogOptions& options);
Text AskSaveFileName(const FileDialogOptions& options);

}  // namespace corvala::forms
