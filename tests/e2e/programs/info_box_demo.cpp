// Shows info boxes one after the other, as the suite's programs do, for the
// end-to-end tests. Arguments come in threes: scheme, text, caption, where a
// caption "-" stands for one not given. Without arguments it shows the box
// every launcher entry without a tool shows: scheme 1, "敬请期待".
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <vector>

#include "framework/codepage.h"
#include "framework/info_box.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using corvala::Text;
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<Text> args;
  for (int i = 1; argv && i < count; ++i) args.push_back(corvala::FromWide(argv[i]));
  if (argv) LocalFree(argv);

  if (args.empty()) {
    corvala::ShowInfoBox(1, "敬请期待");
  }
  for (size_t i = 0; i + 1 < args.size(); i += 3) {
    int scheme = std::atoi(args[i].c_str());
    std::optional<Text> caption;
    if (i + 2 < args.size() && args[i + 2] != "-") caption = args[i + 2];
    corvala::ShowInfoBox(scheme, args[i + 1], caption);
  }
  corvala::FreeInfoBox(corvala::ProcessInfoBox());
  return 0;
}
