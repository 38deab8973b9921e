// Typing into a tool's edit box, as a user's hand types: keys given to the
// system, each taken by the box that holds the focus. For Dravesh's 提交数据
// box and Pallomir's pattern box, the tool embedded in the launcher's panel
// and the same tool alone (beside a stand-in launcher, which keeps Pallomir's
// heartbeat answered): the characters a second the box takes in, from the
// keys handed over at once to the last one in the box.
//   typing_bench [characters]   (default: 200)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/harness/harness.h"
#include "tests/harness/key_input.h"
#include "tests/harness/launcher_run.h"
#include "tests/harness/mouse_input.h"

using namespace corvala::harness;

namespace {

struct BoxCase {
  const char* name;
  const wchar_t* file;
  int entryY;
  const char* caption;
  int box;
};

constexpr BoxCase kCases[] = {
    {"Dravesh body", L"Dravesh.exe", kDraveshY, "Dravesh", 1011},
    {"Pallomir pattern", L"Pallomir.exe", kPallomirY, "Sarnethy", 1002},
};

LRESULT TextLength(HWND box) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length)) return -1;
  return static_cast<LRESULT>(length);
}

// Clicks into the empty box and types `text`; characters a second, or a
// negative number when the box did not take it all within a minute.
double TypeInto(HWND tool, int id, const std::string& text) {
  HWND box = FindControl(tool, id);
  if (!box || !SetControlText(tool, id, "")) return -1;
  if (!MouseClickCentre(box) || !WaitUntil([&] { return FocusOfThreadOf(tool) == box; }, 5000)) return -2;
  PumpFor(300);
  const double start = NowMs();
  if (!TypeKeys(text)) return -3;
  if (!WaitUntil([&] { return TextLength(box) >= static_cast<LRESULT>(text.size()); }, 60000)) return -4;
  const double seconds = (NowMs() - start) / 1000.0;
  return static_cast<double>(text.size()) / seconds;
}

double Alone(const BoxCase& c, const std::string& text) {
  FakeLauncher stand_in;
  StartOptions options;
  options.exe = PluginDir() + L"\\" + c.file;
  const auto run = ProgramRun::Start(options);
  if (!run) return -5;
  HWND tool = run->WaitForMainWindow();
  if (!tool || !Answers(tool, 10000)) return -6;
  PumpFor(500);
  return TypeInto(tool, c.box, text);
}

double Embedded(const BoxCase& c, const std::string& text) {
  Launcher launcher(RealTools({c.file}));
  if (!launcher.ok() || !launcher.WaitForPage()) return -5;
  launcher.MouseClickEntry(c.entryY);
  if (!launcher.WaitForEmbedded(c.caption, 1)) return -6;
  HWND tool = launcher.EmbeddedWindows(c.caption)[0];
  if (!WaitUntil([&] { return AtCornerOf(tool, launcher.panel()); }, 10000) || !Answers(tool, 10000)) return -7;
  PumpFor(500);
  return TypeInto(tool, c.box, text);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t characters = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const std::string text = Prose(characters);
  std::printf("%-18s %10s %10s   (%zu characters; chars/s)\n", "box", "alone", "embedded", characters);
  for (const BoxCase& c : kCases) {
    const double alone = Alone(c, text);
    const double embedded = Embedded(c, text);
    std::printf("%-18s %10.1f %10.1f\n", c.name, alone, embedded);
    std::fflush(stdout);
  }
  SetCursorPos(1, 1);
  return 0;
}
