#pragma once
// What the first-run tests look at on disk: file bytes, attributes, folder
// listings and the entries of the carried archive.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/codepage.h"

namespace corvala::first_run::testing {

DWORD AttributesOf(const std::wstring& path);
bool ReadWholeFile(const std::wstring& path, std::string& content);
bool WriteTextFile(const std::wstring& path, const std::string& content);
// Names in a folder, sorted, without "." and "..".
std::vector<std::wstring> FolderListing(const std::wstring& folder);
// Deletes a file or a whole folder, hidden ones too; true when it is gone.
bool RemovePath(const std::wstring& path);

// The entries (UTF-8 name, bytes) of an archive image, in archive order.
std::vector<std::pair<std::string, std::string>> ArchiveEntries(const unsigned char* image, size_t size);

}  // namespace corvala::first_run::testing
