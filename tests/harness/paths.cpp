/*
 * Derives the suite's folders from the test executable's own path, and checks for and creates
 * files and folders. TempFolder makes a uniquely named folder under the system temp path and
 * removes it with all its content when the object ends. CopyIn and CopyTreeIn fill it, creating
 * parent folders as needed.
 */
#include "tests/harness/paths.h"

#include <windows.h>

#include <atomic>

namespace corvala::harness {
namespace {

std::wstring ParentOf(const std::wstring& path) {
  // Either slash counts; a path without one has no parent and gives an empty string.
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring full = dir + L"\\" + name;
      // Read-only and similar attributes are cleared first, since they make deletion fail.
      SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Failures inside are ignored; only the final removal of `dir` decides the result, and it
        // fails if anything is left.
        RemoveTree(full);
      } else {
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  return RemoveDirectoryW(dir.c_str()) != 0;
}

}  // namespace

std::wstring TestBinDir() {
  wchar_t buffer[MAX_PATH * 4];
  // A path longer than the buffer comes back cut.
  DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  return ParentOf(std::wstring(buffer, n));
}

// dist sits beside the folder of the test binaries: for build\tests it is build\dist.
std::wstring DistDir() { return ParentOf(TestBinDir()) + L"\\dist"; }
std::wstring PluginDir() { return DistDir() + L"\\\u63d2\u4ef6"; }  // 插件
std::wstring TestProgram(const std::wstring& name) { return TestBinDir() + L"\\" + name + L".exe"; }

bool FileExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeDirectories(const std::wstring& path) {
  if (path.empty() || DirectoryExists(path)) return true;
  std::wstring parent = ParentOf(path);
  // Recurses up to the first existing ancestor, then creates each level on the way back; the
  // parent != path check stops a path that is its own parent from looping.
  if (!parent.empty() && parent != path && !MakeDirectories(parent)) return false;
  // A folder that appeared in the meantime still counts as success.
  return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

TempFolder::TempFolder() {
  // The counter is shared by all instances in the process and the pid separates processes, so a
  // name can only collide with a leftover folder, which the loop steps past.
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  for (;;) {
    std::wstring candidate = std::wstring(temp) + L"corvala-test-" +
                             std::to_wstring(GetCurrentProcessId()) + L"-" +
                             std::to_wstring(counter++);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      break;
    }
    // Any other failure leaves path_ empty, and the destructor then removes nothing.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
}

TempFolder::~TempFolder() {
  if (!path_.empty()) RemoveTree(path_);
}

std::wstring TempFolder::File(const std::wstring& relative) const { return path_ + L"\\" + relative; }

bool TempFolder::CopyIn(const std::wstring& source, const std::wstring& relative) const {
  std::wstring target = File(relative);
  if (!MakeDirectories(ParentOf(target))) return false;
  // An existing target is overwritten.
  return CopyFileW(source.c_str(), target.c_str(), FALSE) != 0;
}

bool TempFolder::CopyTreeIn(const std::wstring& sourceDir, const std::wstring& relative) const {
  // An empty relative path copies into the folder itself.
  std::wstring targetDir = relative.empty() ? path_ : File(relative);
  if (!MakeDirectories(targetDir)) return false;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((sourceDir + L"\\*").c_str(), &data);
  // A missing source returns false after the target folder has already been created.
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    std::wstring rel = relative.empty() ? name : relative + L"\\" + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The copy runs before ok is read, so one failure does not stop the remaining entries from
      // being copied.
      ok = CopyTreeIn(sourceDir + L"\\" + name, rel) && ok;
    } else {
      ok = CopyIn(sourceDir + L"\\" + name, rel) && ok;
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return ok;
}

}  // namespace corvala::harness
