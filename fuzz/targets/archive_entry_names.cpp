// The first-run archive's entry names: which are safe, and where they land.
#include <cstdlib>
#include <string>

#include "launcher/first_run/archive_entry_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size);
  corvala::first_run::IsArchiveFolderEntry(name);
  if (corvala::first_run::IsSafeArchiveEntryName(name)) {
    std::string path = corvala::first_run::ArchiveEntryRelativePath(name);
    // A safe name never leads out of the target folder.
    if (path.find("..\\") == 0 || path.find(':') != std::string::npos || path.find('\0') != std::string::npos ||
        (!path.empty() && path[0] == '\\')) {
      abort();
    }
  }
  return 0;
}
