#pragma once
// Whole-file writes and folder checks on UTF-16 paths, for the launcher's
// first run and the tools that write files beside themselves.
#include <cstddef>
#include <string>

namespace corvala {

// An existence test that finds files and folders alike.
bool PathExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
// Creates the folder when it is missing; true when it is there afterwards.
bool EnsureFolder(const std::wstring& path);
// Creates every missing folder of `relative` below `base` (which exists).
bool EnsureFoldersBelow(const std::wstring& base, const std::wstring& relative);

// Creates or overwrites `path` with exactly these bytes; a file that fails
// half-way is removed again. An existing hidden or read-only file is
// overwritten too: Windows refuses to truncate a hidden file otherwise.
bool WriteWholeFile(const std::wstring& path, const void* data, size_t size);

}  // namespace corvala
