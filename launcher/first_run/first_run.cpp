#include "launcher/first_run/first_run.h"

#include <windows.h>

#include "launcher/first_run/archive_extraction.h"
#include "framework/disk_files.h"
#include "launcher/first_run/first_run_paths.h"
#include "framework/run_directory.h"

namespace corvala::first_run {
namespace {

// An existing engine is never replaced, whatever its version. It is written
// under another name first and renamed only when complete, so that a failed
// write never leaves a truncated engine that the next start would keep.
bool WriteEngine(const FirstRunPaths& paths, const FirstRunImages& images) {
  std::wstring engine = ToWide(paths.engine);
  if (PathExists(engine) || !images.engine) return false;
  std::wstring temporary = ToWide(paths.engineTemporary);
  if (!WriteWholeFile(temporary, images.engine, images.engineSize)) return false;
  // No MOVEFILE_REPLACE_EXISTING: an engine that appeared meanwhile wins.
  if (!MoveFileExW(temporary.c_str(), engine.c_str(), MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  SetFileAttributesW(engine.c_str(), FILE_ATTRIBUTE_HIDDEN);
  return true;
}

// The page counts as unpacked only with both its parts: an unpacking that
// was cut short is done again at the next start.
bool PageIsThere(const FirstRunPaths& paths) {
  return PathExists(ToWide(paths.cssFolder)) && PathExists(ToWide(paths.page));
}

FirstRunReport UnpackPage(const FirstRunPaths& paths, const FirstRunImages& images) {
  FirstRunReport report;
  std::wstring dataFolder = ToWide(paths.dataFolder);
  // Each folder on its own: a plug-in folder without its Data folder (the
  // tools unpacked by hand, say) gets one.
  if (!EnsureFolder(ToWide(paths.pluginFolder)) || !EnsureFolder(dataFolder)) return report;
  if (!images.pageArchive) return report;
  std::wstring archive = ToWide(paths.archive);
  if (WriteWholeFile(archive, images.pageArchive, images.pageArchiveSize)) {
    ExtractionResult extraction = ExtractArchive(archive, dataFolder);
    report.refusedEntries = extraction.refused;
    report.pageUnpacked = extraction.Complete() && PageIsThere(paths);
  }
  DeleteFileW(archive.c_str());
  SetFileAttributesW(ToWide(paths.cssFolder).c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(ToWide(paths.page).c_str(), FILE_ATTRIBUTE_HIDDEN);
  return report;
}

}  // namespace

FirstRunReport UnpackFirstRunFilesInto(const Text& runDirectory, const FirstRunImages& images) {
  FirstRunPaths paths = FirstRunPathsFor(runDirectory);
  bool engineWritten = WriteEngine(paths, images);
  FirstRunReport report;
  if (!PageIsThere(paths)) report = UnpackPage(paths, images);
  report.engineWritten = engineWritten;
  return report;
}

void UnpackFirstRunFiles() {
  Text folder = RunDirectory();
  if (folder.empty()) return;
  UnpackFirstRunFilesInto(folder, CarriedFirstRunImages());
}

}  // namespace corvala::first_run
