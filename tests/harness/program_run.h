#pragma once
// One run of a program under test: copied into a fresh temporary folder (the
// suite's programs write beside themselves) and started there.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/paths.h"

namespace corvala::harness {

struct StartOptions {
  std::wstring exe{};        // program to start (absolute path)
  std::wstring name{};       // file name inside the run folder; default: exe's own
  std::wstring subfolder{};  // where inside the run folder it goes (e.g. L"插件")
  std::wstring arguments{};  // command line after the program's path
  // Further files to copy in first: source path, path relative to the run folder.
  std::vector<std::pair<std::wstring, std::wstring>> files{};
};

class ProgramRun {
 public:
  // Copies and starts; nullptr when the copy or the start failed.
  static std::unique_ptr<ProgramRun> Start(const StartOptions& options);
  // Starts a program that is already in place (no copy), in its own folder.
  static std::unique_ptr<ProgramRun> StartInPlace(const std::wstring& exe,
                                                  const std::wstring& arguments = L"");
  ~ProgramRun();  // ends the process if it still runs
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  DWORD pid() const { return pid_; }
  HANDLE process() const { return process_; }
  // The run folder (empty for StartInPlace).
  std::wstring folder() const { return folder_ ? folder_->path() : std::wstring(); }
  std::wstring exePath() const { return exePath_; }

  // The first visible top-level window of the process, waiting (and pumping)
  // up to `timeoutMs`; 0 when none appeared.
  HWND WaitForMainWindow(unsigned timeoutMs = 10000) const;
  bool IsRunning() const;
  // Waits (pumping) for the process to end; its exit code, or nullopt-like
  // false when it still runs after `timeoutMs`.
  bool WaitForExit(unsigned timeoutMs, DWORD* exitCode = nullptr) const;
  void Kill();

 private:
  ProgramRun() = default;
  std::unique_ptr<TempFolder> folder_;
  std::wstring exePath_;
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

}  // namespace corvala::harness
