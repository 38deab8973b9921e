#pragma once
// Where the build put things, seen from a running test executable, and
// throw-away folders for one test.
#include <string>

namespace corvala::harness {

// Folder of the running test executable (build/<arch>/test-bin).
std::wstring TestBinDir();
// The shipped layout of this build (build/<arch>/dist) and its 插件 folder.
std::wstring DistDir();
std::wstring PluginDir();
// Path of a test program built beside the tests, e.g. TestProgram(L"tool_stub").
std::wstring TestProgram(const std::wstring& name);

// A fresh, empty folder under the temp folder, removed with everything in it
// when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& path() const { return path_; }
  // path() + L"\\" + relative
  std::wstring File(const std::wstring& relative) const;
  // Copies a file into the folder under `relative` (folders are created).
  bool CopyIn(const std::wstring& source, const std::wstring& relative) const;
  // Copies a whole folder's content into the folder.
  bool CopyTreeIn(const std::wstring& sourceDir, const std::wstring& relative = L"") const;

 private:
  std::wstring path_;
};

bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
// Creates every missing folder of `path`.
bool MakeDirectories(const std::wstring& path);

}  // namespace corvala::harness
