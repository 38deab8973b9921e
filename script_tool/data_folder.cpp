#include "script_tool/data_folder.h"

#include <windows.h>
#include <dbghelp.h>

namespace corvala {

bool MakeFolderPath(const Text& path) {
  Text folder = path;
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  // The function takes the system's ANSI code page; our texts are GBK.
  const Text ansi = FromWide(ToWide(folder), AnsiCodePage());
  return MakeSureDirectoryPathExists(ansi.c_str()) != FALSE;
}

void EnsureDataFolder(const Text& programFolder) {
  // File names compare without letter case, so an existing "DATA" counts.
  if (GetFileAttributesW(ToWide(programFolder + "\\data").c_str()) != INVALID_FILE_ATTRIBUTES) return;
  MakeFolderPath(programFolder + "\\Data");
}

}  // namespace corvala
