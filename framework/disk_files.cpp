/*
 * Win32 file and attribute calls are wrapped for paths given as wide strings. FileHandle owns one
 * handle and closes it once, reporting whether the close succeeded, and WriteWholeFile folds that
 * report into its result. EnsureFoldersBelow walks the relative path one backslash-separated
 * component at a time and creates each level through EnsureFolder, so parents always exist before
 * their children.
 */
#include "framework/disk_files.h"

#include <windows.h>

#include <algorithm>

namespace corvala {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    // Closing an invalid or already closed handle counts as success, which lets the destructor
    // call Close again after an explicit close.
    if (!valid()) return true;
    bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

}  // namespace

bool PathExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool FolderExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool EnsureFolder(const std::wstring& path) {
  if (FolderExists(path)) return true;
  // A failed CreateDirectoryW still counts as success when the folder exists afterwards, for
  // instance one that appeared between the check and the call.
  return CreateDirectoryW(path.c_str(), nullptr) != 0 || FolderExists(path);
}

bool EnsureFoldersBelow(const std::wstring& base, const std::wstring& relative) {
  std::wstring path = base;
  size_t start = 0;
  while (start < relative.size()) {
    size_t end = relative.find(L'\\', start);
    if (end == std::wstring::npos) end = relative.size();
    // Empty components are skipped, so doubled or trailing backslashes add no empty folder name.
    if (end > start) {
      path += L'\\';
      path.append(relative, start, end - start);
      if (!EnsureFolder(path)) return false;
    }
    // start moves past the separator; at the end of the text, end + 1 lands past the size and ends
    // the loop.
    start = end + 1;
  }
  return true;
}

bool WriteWholeFile(const std::wstring& path, const void* data, size_t size) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM))) {
    // Attributes are reset only for an existing file that is not a folder.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps other opens out until the
  // close.
  FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  const char* bytes = static_cast<const char*>(data);
  bool ok = true;
  while (ok && size > 0) {
    // Writes go in pieces of at most 1 MiB, which also keeps each count within a DWORD.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 20));
    DWORD written = 0;
    ok = WriteFile(file.get(), bytes, chunk, &written, nullptr) && written == chunk;
    bytes += chunk;
    size -= chunk;
  }
  // The close result counts toward success. Closing before DeleteFileW matters because the handle
  // was opened without sharing.
  ok = file.Close() && ok;
  if (!ok) DeleteFileW(path.c_str());
  return ok;
}

}  // namespace corvala
