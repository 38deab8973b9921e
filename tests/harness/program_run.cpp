#include "tests/harness/program_run.h"

#include <cstdio>

#include "tests/harness/waiting.h"
#include "tests/harness/window_find.h"

namespace corvala::harness {
namespace {

std::wstring FileNameOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Says on the test's output which step of a start failed, so a start that
// fails once under load can be told from a program that cannot start.
void ReportStartFailure(const char* step, const std::wstring& path) {
  std::fprintf(stderr, "program start: %s failed for %ls (error %lu)\n", step, path.c_str(),
               static_cast<unsigned long>(GetLastError()));
}

bool Launch(const std::wstring& exe, const std::wstring& arguments, HANDLE* process, DWORD* pid) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  std::wstring folder = FolderOf(exe);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // A freshly copied program can still be held by the copy's last write when
  // the machine is loaded; one more try after a pause tells that apart from
  // a program that cannot start.
  bool started = false;
  for (int attempt = 0; attempt < 2 && !started; ++attempt) {
    if (attempt > 0) Sleep(500);
    std::wstring line = commandLine;  // CreateProcessW may write into it
    started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder.c_str(), &startup, &info) != 0;
    if (!started) ReportStartFailure("CreateProcess", exe);
  }
  if (!started) return false;
  CloseHandle(info.hThread);
  *process = info.hProcess;
  *pid = info.dwProcessId;
  return true;
}

}  // namespace

std::unique_ptr<ProgramRun> ProgramRun::Start(const StartOptions& options) {
  std::unique_ptr<ProgramRun> run(new ProgramRun());
  run->folder_ = std::make_unique<TempFolder>();
  if (run->folder_->path().empty()) {
    ReportStartFailure("making the folder", L"");
    return nullptr;
  }
  for (const auto& [source, relative] : options.files) {
    if (!run->folder_->CopyIn(source, relative)) {
      ReportStartFailure("copying", source);
      return nullptr;
    }
  }
  std::wstring name = options.name.empty() ? FileNameOf(options.exe) : options.name;
  std::wstring relative = options.subfolder.empty() ? name : options.subfolder + L"\\" + name;
  if (!run->folder_->CopyIn(options.exe, relative)) {
    ReportStartFailure("copying", options.exe);
    return nullptr;
  }
  run->exePath_ = run->folder_->File(relative);
  if (!Launch(run->exePath_, options.arguments, &run->process_, &run->pid_)) return nullptr;
  return run;
}

std::unique_ptr<ProgramRun> ProgramRun::StartInPlace(const std::wstring& exe,
                                                     const std::wstring& arguments) {
  std::unique_ptr<ProgramRun> run(new ProgramRun());
  run->exePath_ = exe;
  if (!Launch(exe, arguments, &run->process_, &run->pid_)) return nullptr;
  return run;
}

ProgramRun::~ProgramRun() {
  Kill();
  if (process_) CloseHandle(process_);
  // The folder goes after the process has let go of its files.
}

HWND ProgramRun::WaitForMainWindow(unsigned timeoutMs) const {
  HWND found = nullptr;
  WaitUntil([&] {
    found = FindTopWindowOfProcess(pid_);
    return found != nullptr || !IsRunning();
  }, timeoutMs);
  return found;
}

bool ProgramRun::IsRunning() const {
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool ProgramRun::WaitForExit(unsigned timeoutMs, DWORD* exitCode) const {
  if (!process_) return false;
  bool ended = WaitUntil([&] { return !IsRunning(); }, timeoutMs);
  if (ended && exitCode) GetExitCodeProcess(process_, exitCode);
  return ended;
}

void ProgramRun::Kill() {
  if (IsRunning()) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
  }
}

}  // namespace corvala::harness
