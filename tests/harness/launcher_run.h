#pragma once
// One running launcher, Corvala.exe, started in a fresh folder, and what
// its tests need to drive it: its three top-level windows, the rows of its
// navigation page, the info boxes its notices open and the tool windows
// embedded in its panel. The tools it starts are ended with it.
#include <windows.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/codepage.h"
#include "tests/harness/program_run.h"

namespace corvala::harness {

// Control ids of the launcher's window, in the order of its table.
inline constexpr int kLauncherCloseId = 1003;
inline constexpr int kLauncherBrowserId = 1006;
// The info box's text and button.
inline constexpr int kInfoBoxTextId = 1001;
inline constexpr int kInfoBoxButtonId = 1002;

// Centres of the page's rows in the view (a 30-pixel header, 26-pixel
// entries, from the top of the view).
inline constexpr int kEntryX = 92;
inline constexpr int kContactAuthorY = 43;  // 联系作者
inline constexpr int kQqGroupY = 69;        // 官方Ｑ群
inline constexpr int kFeedbackY = 147;      // 建议反馈
inline constexpr int kToolsHeaderY = 175;   // 编程工具
inline constexpr int kQuenmoorY = 203;
inline constexpr int kDraveshY = 229;
inline constexpr int kPallomirY = 255;
inline constexpr int kVintrellY = 281;
inline constexpr int kTessivarY = 307;
inline constexpr int kOlmbrickY = 333;
inline constexpr int kComingSoonY = 389;    // the first 敬请期待 entry

RECT RectOf(HWND window);

// True when `window` sits at the top-left corner of `panel`.
bool AtCornerOf(HWND window, HWND panel);

// A window's title as the system keeps it, read without a message: a tool
// that does not answer must not hold the test.
Text StoredTitle(HWND window);

// True when the window's thread handles a message sent to it within
// `timeoutMs`.
bool Answers(HWND window, unsigned timeoutMs = 1000);

// The process of a tool, held from now on so that its end can be awaited
// (and its id is not reused meanwhile).
class ProcessEnd {
 public:
  explicit ProcessEnd(DWORD pid);
  ~ProcessEnd();
  ProcessEnd(const ProcessEnd&) = delete;
  ProcessEnd& operator=(const ProcessEnd&) = delete;

  bool ok() const { return process_ != nullptr; }
  // True when the process has ended within `timeoutMs`; its exit code then
  // goes to `exitCode` when one is given.
  bool Wait(unsigned timeoutMs, DWORD* exitCode = nullptr) const;

 private:
  HANDLE process_ = nullptr;
};

// The window that holds the keyboard focus of the input state of `window`'s
// thread, asked of the system without a message to that thread.
HWND FocusOfThreadOf(HWND window);

// Files that put the stub tool in the launcher's tool folder under these
// names, and the suite's own tools likewise.
using FileList = std::vector<std::pair<std::wstring, std::wstring>>;
FileList StubTools(std::initializer_list<const wchar_t*> names);
FileList RealTools(std::initializer_list<const wchar_t*> names);

// A stub tool started by the test itself; see tool_stub.cpp for its options.
std::unique_ptr<ProgramRun> StartStubTool(const wchar_t* arguments);

class Launcher {
 public:
  explicit Launcher(FileList files = {});
  explicit Launcher(const std::wstring& exeInPlace);
  // Tools without a heartbeat would outlive the launcher, and a test runner
  // waits for every process that shares its output.
  ~Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  bool ok() const { return run_ && main_ && panel_ && frame_; }
  ProgramRun& run() { return *run_; }
  HWND main() const { return main_; }
  HWND panel() const { return panel_; }
  HWND frame() const { return frame_; }
  HWND view() const;
  std::wstring folder() const { return run_->folder(); }

  // Waits until the page is painted into the view.
  bool WaitForPage() const;
  // A click on a row of the page, posted to the view.
  void ClickEntry(int y) const;
  // The same given to the system as mouse input.
  void MouseClickEntry(int y) const;

  // The info box the last click opened; 0 when none came.
  HWND WaitForInfoBox(DWORD timeoutMs = 10000) const;
  void CloseInfoBox(HWND box) const;

  // The embedded windows of other processes, with this caption.
  std::vector<HWND> EmbeddedWindows(const Text& caption) const;
  bool WaitForEmbedded(const Text& caption, size_t count) const;

 private:
  void FindWindows();

  std::unique_ptr<ProgramRun> run_;
  HWND main_ = nullptr;
  HWND panel_ = nullptr;
  HWND frame_ = nullptr;
  mutable std::set<DWORD> toolPids_;
};

}  // namespace corvala::harness
