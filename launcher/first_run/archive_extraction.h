#pragma once
// Unpacks a ZIP archive into a folder, keeping the entries' folders.
#include <string>

namespace corvala::first_run {

struct ExtractionResult {
  bool opened = false;  // the file was a readable archive
  int written = 0;      // files written
  int refused = 0;      // entries whose names would leave the folder
  int failed = 0;       // entries that could not be read or written
  bool Complete() const { return opened && refused == 0 && failed == 0; }
};

// Every entry with a safe name lands below `targetFolder` (which exists);
// existing files are overwritten. Entries that would land outside it are
// skipped and counted, never written.
ExtractionResult ExtractArchive(const std::wstring& archivePath, const std::wstring& targetFolder);

}  // namespace corvala::first_run
