#pragma once
// Which archive entry names may be unpacked, and where they land. Pure
// logic: no windows.h.
#include <string>

namespace corvala::first_run {

// An entry name (UTF-8, '/' or '\' between folders) is safe when it stays
// inside the target folder: not empty, not absolute, no drive or stream
// colon, no ".." (or any other all-dots) folder, no NUL.
bool IsSafeArchiveEntryName(const std::string& name);

// A folder entry ends in a separator.
bool IsArchiveFolderEntry(const std::string& name);

// The entry's path below the target folder with '\' between folders and no
// empty parts or trailing separator ("css//a.css" -> "css\a.css"). Only
// meaningful for safe names.
std::string ArchiveEntryRelativePath(const std::string& name);

}  // namespace corvala::first_run
