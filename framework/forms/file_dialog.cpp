/*
 * Shows the system open or save dialog and returns the chosen path as GBK text, or empty on cancel
 * or failure. The options are converted to UTF-16 into locals that live for the whole call. The
 * current directory is saved before the dialog and restored after it.
 */
#include "framework/forms/file_dialog.h"

#include <commdlg.h>

#include <string>
#include <vector>

namespace corvala::forms {
namespace {

// "a|b|c" becomes "a\0b\0c\0\0", as the dialog reads its filter.
std::wstring FilterPairs(const Text& filter) {
  std::wstring wide = ToWide(filter);
  for (wchar_t& c : wide) {
    if (c == L'|') c = L'\0';
  }
  wide.push_back(L'\0');
  wide.push_back(L'\0');
  return wide;
}

Text RunFileDialog(const FileDialogOptions& options, bool save) {
  std::vector<wchar_t> directory(MAX_PATH * 4, L'\0');
  const DWORD kept = GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data());
  // Starts empty, so the dialog proposes no file name; a path must fit in 1024 characters.
  std::vector<wchar_t> file(1024, L'\0');
  const std::wstring filter = FilterPairs(options.filter);
  const std::wstring title = ToWide(options.title);
  const std::wstring folder = ToWide(options.initialFolder);
  const std::wstring extension = ToWide(options.defaultExtension);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = options.owner;
  // An empty filter is passed as null, so the dialog shows no type list.
  dialog.lpstrFilter = options.filter.empty() ? nullptr : filter.c_str();
  // The index is 1-based: the first description and pattern pair is selected.
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  if (save && options.askBeforeReplacing) dialog.Flags |= OFN_OVERWRITEPROMPT;
  // When opening, both the file and its folder must exist before the dialog accepts a choice.
  if (!save) dialog.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // kept is 0 on failure, and at least the buffer size when the path did not fit. In both cases
  // nothing is restored.
  if (kept > 0 && kept < directory.size()) SetCurrentDirectoryW(directory.data());
  if (!chosen) return Text();
  // Read up to the first null. Without multiple selection, that is the whole path.
  return FromWide(std::wstring(file.data()));
}

}  // namespace

Text AskOpenFileName(const FileDialogOptions& options) { return RunFileDialog(options, false); }
Text AskSaveFileName(const FileDialogOptions& options) { return RunFileDialog(options, true); }

}  // namespace corvala::forms
