/*
 * Windows helpers the first-run tests use to look at disk: whole-file reads and writes,
 * attributes, sorted folder listings and recursive removal. ArchiveEntries writes an archive image
 * held in memory to a harness temporary folder. It then opens that file through minizip with
 * wide-character Win32 file functions and reads each entry in archive order. RemovePath calls
 * FolderListing on itself to empty a folder before removing it.
 */
#include "tests/first_run/first_run_disk.h"

// unzip.h first: iowin32.h needs what it declares.
#include <unzip.h>
#include <iowin32.h>

#include <algorithm>

#include "tests/harness/paths.h"

namespace corvala::first_run::testing {

DWORD AttributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

bool ReadWholeFile(const std::wstring& path, std::string& content) {
  // FILE_SHARE_READ lets other readers keep the file open during the read.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) != 0;
  // The buffer takes the file's size, or is emptied when the size cannot be read.
  content.assign(ok ? static_cast<size_t>(size.QuadPart) : 0, '\0');
  DWORD read = 0;
  // An empty file skips ReadFile; otherwise a short read counts as failure.
  ok = ok && (content.empty() || (ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr) &&
                                  read == content.size()));
  CloseHandle(file);
  return ok;
}

bool WriteTextFile(const std::wstring& path, const std::string& content) {
  // CREATE_ALWAYS replaces any existing file, so old content never remains after the new bytes.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
            written == content.size();
  CloseHandle(file);
  return ok;
}

std::vector<std::wstring> FolderListing(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = data.cFileName;
    // "." and ".." are dropped so RemovePath never climbs or loops.
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

bool RemovePath(const std::wstring& path) {
  DWORD attributes = AttributesOf(path);
  // A path that does not exist already counts as removed.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  // Clearing read-only and hidden attributes first lets hidden or read-only files and folders be
  // deleted.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(path.c_str()) != 0;
  // Children are removed first and their results ignored; RemoveDirectoryW then fails if any
  // remained, and that is what is returned.
  for (const std::wstring& name : FolderListing(path)) RemovePath(path + L"\\" + name);
  return RemoveDirectoryW(path.c_str()) != 0;
}

std::vector<std::pair<std::string, std::string>> ArchiveEntries(const unsigned char* image, size_t size) {
  std::vector<std::pair<std::string, std::string>> entries;
  harness::TempFolder folder;
  std::wstring path = folder.File(L"archive.zip");
  // The image is written to a file because minizip opens the archive by path.
  if (!WriteTextFile(path, std::string(reinterpret_cast<const char*>(image), size))) return entries;
  zlib_filefunc64_def functions;
  // The W functions let the wide path reach the archive open.
  fill_win32_filefunc64W(&functions);
  unzFile archive = unzOpen2_64(path.c_str(), &functions);
  if (!archive) return entries;
  for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
    // Entry names longer than 1023 bytes are cut; the buffer stays NUL-terminated.
    char name[1024] = {};
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    // The content is sized to the entry's uncompressed size and read in one call.
    std::string content(static_cast<size_t>(info.uncompressed_size), '\0');
    unzOpenCurrentFile(archive);
    if (!content.empty()) unzReadCurrentFile(archive, content.data(), static_cast<unsigned>(content.size()));
    unzCloseCurrentFile(archive);
    entries.emplace_back(name, content);
  }
  unzClose(archive);
  return entries;
}

}  // namespace corvala::first_run::testing
