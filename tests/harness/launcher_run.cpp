/*
 * Starts the launcher through ProgramRun, finds its three top-level windows by title and size, and
 * drives it with posted and real mouse clicks. Every wait, whether for painted pixels, info boxes
 * or windows of other processes embedded in its panel, polls through WaitUntil with a time limit.
 * EmbeddedWindows records each foreign process it meets in toolPids_, and the destructor ends
 * those processes after the launcher.
 */
#include "tests/harness/launcher_run.h"

#include "tests/harness/control_access.h"
#include "tests/harness/mouse_input.h"
#include "tests/harness/paths.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/waiting.h"
#include "tests/harness/window_find.h"

namespace corvala::harness {

namespace {

constexpr uint32_t kNavigationBackground = Rgb(0x39, 0x3D, 0x49);

}  // namespace

RECT RectOf(HWND window) {
  RECT rect{};
  // A failed call leaves the zero rectangle, so a gone window reads as empty at the origin.
  GetWindowRect(window, &rect);
  return rect;
}

bool AtCornerOf(HWND window, HWND panel) {
  const RECT place = RectOf(window);
  const RECT corner = RectOf(panel);
  return place.left == corner.left && place.top == corner.top;
}

Text StoredTitle(HWND window) {
  wchar_t buffer[512];
  // The copy is cut to the 512-character buffer; a failure or an empty title gives an empty Text.
  const int copied = InternalGetWindowText(window, buffer, static_cast<int>(std::size(buffer)));
  return FromWide(std::wstring(buffer, copied > 0 ? static_cast<size_t>(copied) : 0));
}

bool Answers(HWND window, unsigned timeoutMs) {
  DWORD_PTR result = 0;
  // WM_NULL does nothing, so a reply only shows that the thread is handling messages; zero means a
  // timeout or a failure.
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

ProcessEnd::ProcessEnd(DWORD pid)
    : process_(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {}

ProcessEnd::~ProcessEnd() {
  if (process_) CloseHandle(process_);
}

bool ProcessEnd::Wait(unsigned timeoutMs, DWORD* exitCode) const {
  const bool ended =
      process_ && WaitUntil([&] { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }, timeoutMs);
  // An ended process whose exit code cannot be read is reported as not ended.
  if (ended && exitCode && !GetExitCodeProcess(process_, exitCode)) return false;
  return ended;
}

HWND FocusOfThreadOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // Gives the focus held by the window's thread, which may be a window other than `window` itself;
  // null when the query fails.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

FileList StubTools(std::initializer_list<const wchar_t*> names) {
  FileList files;
  // Every name gets the same stub executable, paired with a destination under 插件.
  for (const wchar_t* name : names) files.emplace_back(TestProgram(L"tool_stub"), std::wstring(L"插件\\") + name);
  return files;
}

FileList RealTools(std::initializer_list<const wchar_t*> names) {
  FileList files;
  for (const wchar_t* name : names) files.emplace_back(PluginDir() + L"\\" + name, std::wstring(L"插件\\") + name);
  return files;
}

std::unique_ptr<ProgramRun> StartStubTool(const wchar_t* arguments) {
  return ProgramRun::StartInPlace(TestProgram(L"tool_stub"), arguments);
}

Launcher::Launcher(FileList files) {
  StartOptions options;
  options.exe = DistDir() + L"\\Corvala.exe";
  options.files = std::move(files);
  run_ = ProgramRun::Start(options);
  FindWindows();
}

Launcher::Launcher(const std::wstring& exeInPlace) {
  run_ = ProgramRun::StartInPlace(exeInPlace);
  FindWindows();
}

Launcher::~Launcher() {
  // Called only for its effect: it records the process of each embedded foreign window before the
  // launcher is killed and its panel vanishes.
  EmbeddedWindows("");
  if (run_ && run_->IsRunning()) run_->Kill();
  // Each recorded tool is terminated and waited for up to 5 s; a pid that no longer opens is
  // skipped.
  for (DWORD pid : toolPids_) {
    if (HANDLE tool = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
      TerminateProcess(tool, 0);
      WaitForSingleObject(tool, 5000);
      CloseHandle(tool);
    }
  }
}

HWND Launcher::view() const { return FindControl(main_, kLauncherBrowserId); }

bool Launcher::WaitForPage() const {
  // The page counts as painted when ShareOf finds more than 0.3 of the view in
  // kNavigationBackground.
  return WaitUntil([&] { return CaptureWindow(view()).ShareOf(kNavigationBackground, 6) > 0.3; }, 15000);
}

void Launcher::ClickEntry(int y) const { ClickAt(view(), kEntryX, y); }

void Launcher::MouseClickEntry(int y) const { MouseClick(view(), kEntryX, y); }

HWND Launcher::WaitForInfoBox(DWORD timeoutMs) const {
  HWND box = nullptr;
  WaitUntil([&] {
    for (HWND w : TopWindowsOfProcess(run_->pid())) {
      // Any other top window of the process that has the box's button and an outer width of 400
      // qualifies; with several matches, the last one listed wins.
      if (w != main_ && w != panel_ && w != frame_ && GetDlgItem(w, kInfoBoxButtonId) &&
          RectOf(w).right - RectOf(w).left == 400) {
        box = w;
      }
    }
    return box != nullptr;
  }, timeoutMs);
  return box;
}

void Launcher::CloseInfoBox(HWND box) const {
  ClickControl(box, kInfoBoxButtonId);
  // Waits up to 10 s for the box to be destroyed; the outcome is not checked.
  WaitUntil([&] { return !IsWindow(box); }, 10000);
}

std::vector<HWND> Launcher::EmbeddedWindows(const Text& caption) const {
  std::vector<HWND> found;
  for (HWND child = GetWindow(panel_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const DWORD pid = ProcessOfWindow(child);
    // The launcher's own children are skipped; every other child is recorded as a tool, whatever
    // its caption.
    if (pid == run_->pid()) continue;
    toolPids_.insert(pid);
    // Uses StoredTitle so that a hung tool cannot stall the scan.
    if (StoredTitle(child) == caption) found.push_back(child);
  }
  return found;
}

bool Launcher::WaitForEmbedded(const Text& caption, size_t count) const {
  return WaitUntil([&] { return EmbeddedWindows(caption).size() >= count; }, 15000);
}

void Launcher::FindWindows() {
  if (!run_) return;
  WaitUntil([&] {
    for (HWND w : TopWindowsOfProcess(run_->pid())) {
      const RECT r = RectOf(w);
      const Text title = WindowTitle(w);
      // The panel is found by title, main and frame by exact outer size; windows matching none are
      // ignored, and a later match overwrites an earlier one.
      if (title == "Corvala") panel_ = w;
      else if (r.right - r.left == 880 && r.bottom - r.top == 590) main_ = w;
      else if (r.right - r.left == 898 && r.bottom - r.top == 608) frame_ = w;
    }
    // After 15 s without all three, the missing handles stay null and ok() is false.
    return main_ && panel_ && frame_;
  }, 15000);
}

}  // namespace corvala::harness
